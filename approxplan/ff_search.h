// The search behind `approxplan --search ff`: greedy best-first search with
// preferred operators (search/greedy_search.h, eager) over the planner's
// belief states, on the relaxed-plan heuristic (relaxed_plan.h).
//
// FfSpace adapts the planner: its successor function, and its table of
// belief states for what was met before. A successor that satisfies the goal
// is not recorded; the space keeps it for its plan. FfEvaluator orders by
// value alone; a belief state with a member that cannot reach the goal even
// relaxed is a dead end, recorded but never queued. On a tie of turns the
// regular list goes first, and the initial belief state is on it alone.
//
// Reports are those of the planner's own search: the plan on standard output
// and in the plan file. The counts of evaluations and expansions come after.
#pragma once

#include "approxplan/planner.h"
#include "approxplan/relaxed_plan.h"
#include "approxplan/state.h"
#include "search/greedy_search.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace approx {

class FfSpace {
public:
    using Node = CState*;

    explicit FfSpace(Planner& planner) : m_planner(planner) {}

    search::Step<Node> initial();
    std::size_t action_count() const { return m_planner.actions().size(); }
    bool applicable(Node cs, std::size_t a) const { return m_planner.actions()[a].is_executable(cs); }
    search::Step<Node> successor(Node cs, std::size_t a);
    void plan(Node goal, std::vector<std::size_t>& actions) const;

private:
    Planner& m_planner;
    std::optional<CState> m_goal;
};

class FfEvaluator {
public:
    using Value = int;
    using Key = int;

    explicit FfEvaluator(const Planner& planner);

    Value evaluate(CState* cs);
    bool dead_end(Value value) const { return value == RelaxedPlan::DEAD_END; }
    Key key(CState*, Value value) const { return value; }
    void find_helpful(CState* cs) { m_heuristic.collect_helpful(*cs->get_states()); }
    bool is_helpful(std::size_t a) const { return m_heuristic.is_helpful(a); }
    void improved(CState*, Value) const {}
    long evaluations() const { return m_evaluations; }

private:
    RelaxedPlan m_heuristic;
    long m_evaluations = 0;
};

// Searches, prints the plan found (writing the plan file) or "No plan was
// found." (under a bound: "No plan of fewer than N actions was found."),
// then the counts; true when a plan was found. The bound is that of the
// run's options (0: none).
bool search_ff(Planner& planner, std::size_t bound);

}  // namespace approx
