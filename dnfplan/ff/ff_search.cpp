/*
 * Gives the greedy search its successor belief states, turns a goal state's plan into action
 * indices, and prints progress.
 */
#include "dnfplan/ff/ff_search.h"

#include <iostream>

namespace dnf {

search::Step<CState*> FfSpace::successor(CState* cs, std::size_t a)
{
    std::unique_ptr<CState> next = m_progression->next_cstate(cs, &m_actions[a]);
    if (next->goal_satisfied()) {
        // Replaces, and so frees, any goal state kept earlier.
        m_goal = std::move(next);
        return {m_goal.get(), true, true};
    }
    CState* added = m_cstates->add(std::move(next));
    // A null from the table is reported as a successor that is not new.
    return {added, added != nullptr, false};
}

void FfSpace::plan(CState* goal, std::vector<std::size_t>& actions) const
{
    actions.clear();
    for (const Action* action : goal->plan())
        actions.push_back(static_cast<std::size_t>(action - m_actions.data()));
}

void FfEvaluator::improved(CState* cs, Value h) const
{
    std::cout << "h = " << h << ", cs size = " << cs->size() << " " << std::flush;
}

}  // namespace dnf
