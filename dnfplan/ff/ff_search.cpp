#include "dnfplan/ff/ff_search.h"

#include <iostream>

namespace dnf {

std::unique_ptr<CState> FfSearch::run(CState* init)
{
    m_best = m_heuristic->evaluate(*init);
    std::cout << "h = " << m_best << ", cs size = " << init->size() << " " << std::flush;
    push(init, m_best, true);
    for (;;) {
        // The list with fewer turns goes next; the preferred one on a tie.
        List from = PREFERRED;
        if (m_open[PREFERRED].empty() || (!m_open[ALL].empty() && m_turns[ALL] < m_turns[PREFERRED]))
            from = ALL;
        if (m_open[from].empty())
            return nullptr;
        CState* cs = m_open[from].top().cs;
        m_open[from].pop();
        ++m_turns[from];
        if (!m_expanded.insert(cs).second)
            continue;
        ++m_expansions;
        if (from == PREFERRED)
            ++m_preferred_expansions;
        if (std::unique_ptr<CState> goal = expand(cs))
            return goal;
    }
}

void FfSearch::push(CState* cs, RelaxedPlan::Value h, bool preferred)
{
    m_open[ALL].push({h, cs->size(), m_age, cs});
    if (preferred)
        m_open[PREFERRED].push({h, cs->size(), m_age, cs});
    ++m_age;
}

std::unique_ptr<CState> FfSearch::expand(CState* cs)
{
    // Evaluated again, this time for its helpful actions.
    m_heuristic->evaluate(*cs, true);
    const ActionList& actions = *m_domain->get_actions();
    for (std::size_t a = 0; a < actions.size(); ++a) {
        if (!actions[a].is_executable(cs))
            continue;
        std::unique_ptr<CState> next = m_progression->next_cstate(cs, &actions[a]);
        if (next->goal_satisfied())
            return next;
        CState* added = m_cstates->add(std::move(next));
        if (!added)
            continue;
        const RelaxedPlan::Value h = m_heuristic->evaluate(*added);
        push(added, h, m_heuristic->is_helpful(a));
        if (h < m_best) {
            m_best = h;
            m_turns[PREFERRED] -= BOOST;
            std::cout << "h = " << h << ", cs size = " << added->size() << " " << std::flush;
        }
    }
    return nullptr;
}

}  // namespace dnf
