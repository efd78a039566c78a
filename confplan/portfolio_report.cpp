/*
 * Turns the state of the runs into what the user gets to see: timed progress lines while children
 * work, then one record and one status at the end. It works on the run state held by reference,
 * where it updates the peak memory of the runs and fills the record, and takes the best plan from
 * the policy. begin() sets the due time that report_progress() checks and moves on, and
 * fill_record() asks status() whether an unsupported input has to be explained.
 */
#include "confplan/portfolio_report.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace confplan {

PortfolioReport::PortfolioReport(RunState& state, const AnytimePolicy& policy)
    : m_state(state), m_policy(policy)
{
}

// The state's start time must be set before this call, since the first due time is computed from
// it.
void PortfolioReport::begin() { m_next_progress = m_state.start + PROGRESS_INTERVAL; }

void PortfolioReport::report_progress()
{
    const double t = m_state.runner.now();
    if (t < m_next_progress)
        return;
    // Counted from now and not from the missed due time, so a late call gives one report and no
    // burst: due at 10 but called at 13, the next is due at 23.
    m_next_progress = t + PROGRESS_INTERVAL;
    for (Run& r : m_state.runs) {
        const bool translating = r.stage == Stage::TRANSLATING || r.stage == Stage::AWAITING_TRANSLATION;
        // Runs in a translating stage share the translator as their process, so several can report
        // the same one, and each takes its memory into its own peak.
        const Process* child = translating ? m_state.translator.get() : m_state.active(r) ? r.child.get() : nullptr;
        if (!child)
            continue;
        // A process that is ending has no resident size to read: its last
        // reading stands in.
        const double now_mib = child->memory_mib();
        r.peak_mib = std::max(r.peak_mib, now_mib);
        const double mib = now_mib > 0 ? now_mib : r.peak_mib;
        const char* doing = r.stage == Stage::SEARCHING    ? "searching"
                            : r.stage == Stage::VALIDATING ? "validating"
                            : r.stage == Stage::REDUCING   ? "reducing"
                                                           : "translating";
        m_state.log.info(std::string(r.method->name) + ": " + doing + ", " +
                         seconds_text(m_state.running_seconds(r)) + " s, " + mib_text(mib));
    }
}

// Appends to the record's methods, so a second call would list them twice.
void PortfolioReport::fill_record()
{
    RunRecord& record = m_state.record;
    const std::vector<Run>& runs = m_state.runs;
    const BestPlan& best_plan = m_policy.best();
    for (const Run& r : runs)
        record.methods.push_back({std::string(r.method->name), r.outcome,
                                  r.stage == Stage::WAITING ? 0.0 : r.seconds, r.peak_mib, r.message});
    // The proof behind status 11.
    const auto proof =
        std::find_if(runs.begin(), runs.end(), [](const Run& r) { return r.outcome == Outcome::UNSOLVABLE; });
    if (best_plan.empty() && proof != runs.end())
        record.message = std::string(proof->method->name) + ": " + proof->message;
    if (status() == UNSUPPORTED)
        record.message = "no method takes this input: " + reasons_not_for_input();
    if (!best_plan.empty()) {
        const FoundPlan& best = best_plan.best();
        record.plan = best.plan;
        record.plan_method = best.method;
        record.original_length = best.original_length;
        record.reduced = best.reduced;
        // A proof under costs shows a cheapest plan, which need not be a shortest one.
        record.shortest = m_policy.shortest() && !best_plan.by_cost();
        record.cheapest = m_policy.shortest();
        record.cost = best.cost;
        record.cost_line = best_plan.cost_line();
    }
}

// The first match wins, so the order of the checks matters: with one method timed out and another
// ended with NO_PLAN, the status is OUT_OF_TIME.
Status PortfolioReport::status() const
{
    const std::vector<Run>& runs = m_state.runs;
    auto any = [&runs](Outcome outcome) {
        return std::any_of(runs.begin(), runs.end(), [outcome](const Run& r) { return r.outcome == outcome; });
    };
    if (!m_policy.best().empty())
        return SOLVED;
    if (any(Outcome::INVALID))
        return INTERNAL_ERROR;
    if (any(Outcome::UNSOLVABLE))
        return UNSOLVABLE;
    // A run past its deadline counts as out of time even if no method ended with TIME_OUT; without
    // a deadline only the outcomes count.
    if (any(Outcome::TIME_OUT) || (std::isfinite(m_state.deadline) && m_state.runner.now() >= m_state.deadline))
        return OUT_OF_TIME;
    if (any(Outcome::MEMORY_OUT))
        return OUT_OF_MEMORY;
    if (any(Outcome::NO_PLAN))
        return NO_PLAN;
    // An error beside a crash falls through to INTERNAL_ERROR, so the input is not blamed.
    if (any(Outcome::ERROR) && !any(Outcome::CRASH))
        return INPUT_ERROR;
    if (std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.outcome == Outcome::NOT_FOR_INPUT; }))
        return UNSUPPORTED;
    return INTERNAL_ERROR;
}

// "exact, tags: REASON; approx-ph: REASON": the methods that are not for
// the input, grouped by their reasons in the order of the schedule.
std::string PortfolioReport::reasons_not_for_input() const
{
    std::vector<std::pair<std::string, std::string>> groups;  // reason, methods
    for (const Run& r : m_state.runs) {
        if (r.outcome != Outcome::NOT_FOR_INPUT)
            continue;
        // A linear search over a vector keeps the groups in the order their reasons first appear,
        // which a sorted map would lose.
        auto group = std::find_if(groups.begin(), groups.end(), [&r](const auto& g) { return g.first == r.message; });
        if (group == groups.end())
            groups.emplace_back(r.message, std::string(r.method->name));
        else
            group->second += ", " + std::string(r.method->name);
    }
    std::string text;
    for (const auto& [reason, names] : groups)
        text += (text.empty() ? "" : "; ") + names + (reason.empty() ? "" : ": " + reason);
    return text;
}

}  // namespace confplan
