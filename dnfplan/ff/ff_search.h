// The search behind `dnfplan --search ff`: greedy best-first search with
// preferred operators (search/greedy_search.h, eager) over belief states,
// on the relaxed-plan heuristic (relaxed_plan.h) combined over members by
// their largest value.
//
// FfSpace adapts the belief states: the successors are the planner's, and a
// successor is new when the planner's table of belief states records it. A
// successor that satisfies the goal is not recorded; the space keeps it for
// its plan. FfEvaluator orders by value, then by fewer members (as in the
// default search), and prints each new best value.
//
// Ownership: the domain, the successor computation, the belief-state table
// and the heuristic belong to the planner; the goal successor to the space.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/belief/progression.h"
#include "dnfplan/belief/state.h"
#include "dnfplan/belief/state_table.h"
#include "dnfplan/ff/relaxed_plan.h"
#include "search/greedy_search.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace dnf {

class FfSpace {
public:
    using Node = CState*;

    // init is recorded in the table already and does not satisfy the goal.
    FfSpace(const Domain* domain, Progression* progression, CStateTable* cstates, CState* init)
        : m_actions(*domain->get_actions()), m_progression(progression), m_cstates(cstates), m_init(init)
    {
    }

    search::Step<Node> initial() { return {m_init, true, false}; }
    std::size_t action_count() const { return m_actions.size(); }
    bool applicable(Node cs, std::size_t a) const { return m_actions[a].is_executable(cs); }
    search::Step<Node> successor(Node cs, std::size_t a);
    void plan(Node goal, std::vector<std::size_t>& actions) const;

private:
    const ActionList& m_actions;
    Progression* m_progression;
    CStateTable* m_cstates;
    CState* m_init;
    std::unique_ptr<CState> m_goal;
};

class FfEvaluator {
public:
    using Value = RelaxedPlan::Value;
    using Key = std::pair<Value, std::size_t>;  // value, then members

    explicit FfEvaluator(RelaxedPlan* heuristic) : m_heuristic(heuristic) {}

    Value evaluate(CState* cs) { return m_heuristic->evaluate(*cs); }
    bool dead_end(Value) const { return false; }  // an unreached goal only costs more
    Key key(CState* cs, Value h) const { return {h, cs->size()}; }
    // Evaluated again, this time for its helpful actions.
    void find_helpful(CState* cs) { m_heuristic->evaluate(*cs, true); }
    bool is_helpful(std::size_t a) const { return m_heuristic->is_helpful(a); }
    void improved(CState* cs, Value h) const;
    long evaluations() const { return m_heuristic->evaluations(); }

private:
    RelaxedPlan* m_heuristic;
};

}  // namespace dnf
