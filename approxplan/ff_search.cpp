/*
 * Runs a generic greedy search over the planner's belief states and reports the outcome. Actions
 * travel as indices into the planner's action vector and belief states as pointers; the evaluator
 * scores a belief state from its member states. The space keeps a reference to the planner, which
 * must outlive it.
 */
#include "approxplan/ff_search.h"

#include "common/result_file.h"

#include <cstdio>

namespace approx {

search::Step<FfSpace::Node> FfSpace::initial()
{
    CState* init = m_planner.search_init_cstate();
    if (init->goal_satisfied())
        return {init, true, true};
    m_planner.record_init_cstate();
    return {init, true, false};
}

search::Step<FfSpace::Node> FfSpace::successor(Node cs, std::size_t a)
{
    const Action* action = &m_planner.actions()[a];
    // A belief state is made only when it is a goal or new.
    const std::vector<State*>& members = m_planner.search_successor(cs, action);
    // One member short of the goal makes this false; an empty member list would leave it true.
    bool goal = true;
    for (State* s : members)
        goal = goal && s->goal_satisfied();
    if (goal) {
        // The returned pointer aims into m_goal, so it is good only while this space lives and
        // until a later goal replaces the contents.
        m_goal.emplace(members, cs, action);
        return {&*m_goal, true, true};
    }
    // Null from record means there is nothing new to search from, which the second field passes
    // on.
    CState* next = m_planner.record(members, cs, action);
    return {next, next != nullptr, false};
}

void FfSpace::plan(Node goal, std::vector<std::size_t>& actions) const
{
    actions.clear();
    // Subtracting the vector's start turns a pointer to the third action into 2, so the plan's
    // pointers must lie in this same vector.
    for (const Action* action : goal->plan())
        actions.push_back(static_cast<std::size_t>(action - m_planner.actions().data()));
}

// The literal count is read once here, so the literals must be numbered before an evaluator is
// made.
FfEvaluator::FfEvaluator(const Planner& planner)
    : m_heuristic(planner.actions(), planner.static_laws(), planner.literal_table().size(), planner.goal())
{
}

FfEvaluator::Value FfEvaluator::evaluate(CState* cs)
{
    ++m_evaluations;
    return m_heuristic.evaluate(*cs->get_states());
}

namespace {

// Prints the plan found, as the planner's own search does, and writes the
// plan file; or prints that there is none. Then the counts.
void report(Planner& planner, const search::Result& result, std::size_t bound)
{
    if (result.found) {
        std::printf("Found a plan of length %zu:\n", result.plan.size());
        std::vector<const Action*> plan;
        for (std::size_t step = 0; step < result.plan.size(); ++step) {
            plan.push_back(&planner.actions()[result.plan[step]]);
            std::printf("%zu: %s\n", step + 1, plan.back()->get_name().c_str());
        }
        planner.write_plan_file(plan);
    } else if (bound) {
        std::printf("No plan of fewer than %zu actions was found.\n", bound);
    } else {
        std::printf("No plan was found.\n");
    }
    std::printf("\n");
    std::printf("Heuristic evaluations: %ld\n", result.evaluations);
    std::printf("Expansions: %ld\n", result.expansions);
    std::printf("Preferred expansions: %ld\n", result.preferred_expansions);
    // Preferred expansions are printed above but not stored as a statistic.
    common::set_result_statistic("evaluations", static_cast<double>(result.evaluations));
    common::set_result_statistic("expansions", static_cast<double>(result.expansions));
}

}  // namespace

bool search_ff(Planner& planner, std::size_t bound)
{
    FfSpace space(planner);
    FfEvaluator evaluator(planner);
    const search::Result result =
        search::greedy_eager(space, evaluator,
                             {.initial_preferred = false, .preferred_first = false, .bound = bound});
    report(planner, result, bound);
    return result.found;
}

}  // namespace approx
