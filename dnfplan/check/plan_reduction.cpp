/*
 * Shortens a valid plan by trying removals and keeping those after which the plan still passes
 * valid(). reduce() repeats its passes until a round changes nothing or the deadline is reached,
 * and each pass edits the plan in place. valid() asks the check by parts until that check first
 * fails to decide, then executes belief states or asks the SAT check, as shortcuts_affordable()
 * says.
 */
#include "dnfplan/check/plan_reduction.h"

#include "dnfplan/belief/action.h"
#include "dnfplan/language/initial_statements.h"

#include <algorithm>
#include <memory>
#include <string>

namespace dnf {

PlanReduction::PlanReduction(const Domain& domain, const Node* init, Progression& progression,
                             std::function<const CState*()> initial_belief_state)
    : m_domain(domain),
      m_init(init),
      m_parts(domain, init),
      m_progression(progression),
      m_initial_belief_state(std::move(initial_belief_state))
{
}

PlanReduction::~PlanReduction() = default;

bool PlanReduction::valid(const Plan& plan, std::size_t from)
{
    ++m_checks;
    if (!m_parts_gave_up) {
        bool decided = false;
        const bool ok = m_parts.valid_from(plan, from, decided);
        if (decided)
            return ok;
        m_parts_gave_up = true;
    }
    // `from` helps only the check by parts; both fallbacks decide the whole plan from its first
    // step.
    return shortcuts_affordable() ? valid_by_belief_states(plan) : valid_by_sat(plan);
}

bool PlanReduction::valid_by_belief_states(const Plan& plan)
{
    std::unique_ptr<CState> current;
    const CState* at = m_initial_belief_state();
    for (const Action* action : plan) {
        if (!action->is_executable(at))
            return false;
        // The next state is built from `at` before the assignment frees the state `at` points to,
        // so `at` has to be set again right after.
        current = m_progression.next_cstate(at, action);
        at = current.get();
    }
    return const_cast<CState*>(at)->goal_satisfied();
}

bool PlanReduction::valid_by_sat(const Plan& plan)
{
    if (!m_sat)
        m_sat = std::make_unique<SatCheck>(m_domain, m_init);
    return m_sat->check(plan, nullptr).goal;
}

PlanReduction::Plan PlanReduction::reduce(Plan plan, Clock::time_point deadline)
{
    bool changed = true;
    while (changed && Clock::now() < deadline) {
        changed = drop_runs(plan, 1, deadline);
        // The call stands before `|| changed`, so the pass runs even when an earlier one has
        // removed something.
        changed = drop_runs(plan, 2, deadline) || changed;
        changed = cut_shortcuts(plan, deadline) || changed;
    }
    return plan;
}

// Tries removing each run of `run` consecutive actions, from the end of the
// plan to its start; a removal that keeps the plan valid stays.
bool PlanReduction::drop_runs(Plan& plan, std::size_t run, Clock::time_point deadline)
{
    bool changed = false;
    Plan candidate;
    candidate.reserve(plan.size());
    // A removal shortens the plan by `run`, so `end` may lie past its new end: with run 2 and 5
    // steps, a removal at end 5 leaves 3 steps and end 4 is skipped. After a removal further in,
    // the next try can join steps from both sides of the gap.
    for (std::size_t end = plan.size(); end >= run && Clock::now() < deadline; --end) {
        const std::size_t begin = end - run;
        if (end > plan.size())
            continue;
        candidate.assign(plan.begin(), plan.begin() + static_cast<std::ptrdiff_t>(begin));
        candidate.insert(candidate.end(), plan.begin() + static_cast<std::ptrdiff_t>(end), plan.end());
        if (valid(candidate, begin)) {
            plan.swap(candidate);
            changed = true;
        }
    }
    return changed;
}

bool PlanReduction::shortcuts_affordable()
{
    if (m_affordable < 0) {
        std::vector<StatementTerms> statements;
        bool small = initial_statements(m_domain, m_init, MAX_SHORTCUT_STATES, statements);
        std::size_t product = 1;
        for (std::size_t k = 0; small && k < statements.size(); ++k) {
            // Terms of 3, 4 and 500 give 3, 12 and 6000, which is past 4096, and the loop stops.
            // The max keeps a statement without terms from turning the product into zero.
            product *= std::max<std::size_t>(statements[k].size(), 1);
            small = product <= MAX_SHORTCUT_STATES;
        }
        m_affordable = small ? 1 : 0;
    }
    return m_affordable == 1;
}

bool PlanReduction::belief_states(const Plan& plan, std::vector<std::unique_ptr<CState>>& passed,
                                  Clock::time_point deadline)
{
    // passed[k] is the belief state after step k + 1. The vector owns the states through pointers,
    // so `at` stays valid when the vector grows.
    passed.clear();
    const CState* at = m_initial_belief_state();
    for (const Action* action : plan) {
        if (Clock::now() >= deadline || !action->is_executable(at))
            return false;
        passed.push_back(m_progression.next_cstate(at, action));
        at = passed.back().get();
    }
    return true;
}

// Cuts steps i+1..j when the belief state after step i is contained in the
// one after step j, the longest such cut first from each i.
bool PlanReduction::cut_shortcuts(Plan& plan, Clock::time_point deadline)
{
    std::vector<std::unique_ptr<CState>> passed;
    if (!shortcuts_affordable() || !belief_states(plan, passed, deadline))
        return false;
    const CState* init = m_initial_belief_state();
    auto members = [&](std::size_t step) { return (step == 0 ? init : passed[step - 1].get())->get_states(); };
    for (std::size_t i = 0; i < plan.size() && Clock::now() < deadline; ++i) {
        const StateSet* before = members(i);
        // j stops at i + 2, since drop_runs() with run 1 already tries single steps.
        for (std::size_t j = plan.size(); j > i + 1 && Clock::now() < deadline; --j) {
            const StateSet* after = members(j);
            // std::includes needs both sets in StateSerialLess order; the size test spares it
            // where containment is impossible.
            if (after->size() < before->size() || !std::includes(after->begin(), after->end(), before->begin(), before->end(), StateSerialLess()))
                continue;
            Plan candidate(plan.begin(), plan.begin() + static_cast<std::ptrdiff_t>(i));
            candidate.insert(candidate.end(), plan.begin() + static_cast<std::ptrdiff_t>(j), plan.end());
            // With i = 1 and j = 4 in a plan of 6 steps, the candidate is steps 1, 5 and 6, and
            // its first step counts as known.
            if (valid(candidate, i)) {
                plan.swap(candidate);
                return true;  // the belief states after i changed: the caller's loop comes back
            }
        }
    }
    return false;
}

}  // namespace dnf
