#include "approxplan/ff_search.h"

#include <cinttypes>
#include <cstdio>

#include "approxplan/planner.h"

namespace approx {

FfSearch::FfSearch(Planner& planner)
    : m_planner(planner),
      m_heuristic(planner.m_actions, planner.m_statics, planner.m_literal_table.size(), planner.m_goal)
{
}

bool FfSearch::run()
{
    CState* init = &m_planner.m_init_cstate;
    if (init->goal_satisfied()) {
        report_plan(*init);
        return true;
    }
    m_planner.m_cstates.insert(init);
    const int value = m_heuristic.evaluate(*init->get_states());
    ++m_evaluations;
    if (value != RelaxedPlan::DEAD_END) {
        m_best_value = value;
        m_open[REGULAR].push({value, m_order++, init});
    }
    while (CState* cs = pop())
        if (expand(cs))
            return true;
    std::printf("No plan was found.\n");
    return false;
}

CState* FfSearch::pop()
{
    while (true) {
        int list = -1;
        for (int i : {REGULAR, HELPFUL})
            if (!m_open[i].empty() && (list == -1 || m_priority[i] < m_priority[list]))
                list = i;
        if (list == -1)
            return nullptr;
        CState* cs = m_open[list].top().cstate;
        m_open[list].pop();
        ++m_priority[list];
        if (!m_expanded.insert(cs).second)
            continue;
        m_popped_helpful = list == HELPFUL;
        return cs;
    }
}

bool FfSearch::expand(CState* cs)
{
    ++m_expansions;
    if (m_popped_helpful)
        ++m_helpful_expansions;
    m_heuristic.collect_helpful(*cs->get_states());

    const ActionList& actions = m_planner.m_actions;
    for (std::size_t a = 0; a < actions.size(); ++a) {
        const Action& action = actions[a];
        if (!action.is_executable(cs))
            continue;
        const std::vector<State*>& members = m_planner.successor_members(cs, &action);
        bool goal = true;
        for (State* s : members)
            goal = goal && s->goal_satisfied();
        if (goal) {
            report_plan(CState(members, cs, &action));
            return true;
        }
        if (m_planner.m_cstates.find(members) != m_planner.m_cstates.end())
            continue;
        const int value = m_heuristic.evaluate(members);
        ++m_evaluations;
        CState* next = &m_planner.m_cstate_pool.emplace_back(members, cs, &action, &m_planner.m_arena);
        m_planner.m_cstates.insert(next);
        if (value == RelaxedPlan::DEAD_END)
            continue;
        m_open[REGULAR].push({value, m_order, next});
        if (m_heuristic.is_helpful(a))
            m_open[HELPFUL].push({value, m_order, next});
        ++m_order;
        if (value < m_best_value) {
            m_best_value = value;
            m_priority[HELPFUL] -= BOOST;
        }
    }
    return false;
}

void FfSearch::report_plan(const CState& goal) const
{
    std::printf("Found a plan of length %d:\n", goal.get_plan_length());
    goal.print_plan();
    m_planner.write_plan_file(goal);
}

void FfSearch::print_statistics() const
{
    std::printf("Heuristic evaluations: %" PRIu64 "\n", m_evaluations);
    std::printf("Expansions: %" PRIu64 "\n", m_expansions);
    std::printf("Preferred expansions: %" PRIu64 "\n", m_helpful_expansions);
}

}  // namespace approx
