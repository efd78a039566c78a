// The relaxed plan of an exploration (exploration.h): from the facts asked
// for (the goal), back through the unit that reached each fact, every unit
// once, and on to that unit's preconditions. The caller sees each unit used,
// with the fact that called for it, and makes its value of them: the
// distinct actions (new_action) and the helpful ones (new_helpful), of the
// first layer or of whatever test it applies.
//
// An or-fact (relaxed_task.h) is justified by the alternative that reached
// it, which is asked for in its place.
//
// Stamps, as in the exploration: one extraction clears nothing.
#pragma once

#include "relaxation/relaxed_task.h"

#include <cstdint>
#include <vector>

namespace relaxation {

class Extraction {
public:
    Extraction(const RelaxedTask& task, std::size_t actions)
        : m_task(task),
          m_fact_mark(task.fact_count(), 0),
          m_unit_mark(task.unit_count(), 0),
          m_action_mark(actions, 0),
          m_helpful_mark(actions, 0)
    {
        m_stack.reserve(task.fact_count());
    }

    // Starts an extraction.
    void start()
    {
        next_round(m_round, {&m_fact_mark, &m_unit_mark, &m_action_mark, &m_helpful_mark});
        m_stack.clear();
    }
    // Asks for fact f, reached in exploration.
    template <class Exploration>
    void need(const Exploration& exploration, Fact f)
    {
        if (m_fact_mark[f] == m_round)
            return;
        m_fact_mark[f] = m_round;
        if (exploration.supporter(f) != NONE)
            m_stack.push_back(f);
    }
    // Follows the facts asked for back to the start, calling used(unit, fact)
    // once per unit of the relaxed plan.
    template <class Exploration, class Used>
    void run(const Exploration& exploration, Used&& used)
    {
        while (!m_stack.empty()) {
            const Fact f = m_stack.back();
            m_stack.pop_back();
            if constexpr (Exploration::AND_OR) {
                if (m_task.kind(f) == RelaxedTask::OR_FACT) {
                    need(exploration, exploration.supporter(f));
                    continue;
                }
            }
            const std::uint32_t u = exploration.supporter(f);
            if (m_unit_mark[u] == m_round)
                continue;
            m_unit_mark[u] = m_round;
            used(u, f);
            const Unit& unit = m_task.unit(u);
            for (std::uint32_t k = unit.pre_begin; k < unit.pre_end; ++k)
                need(exploration, m_task.pre()[k]);
        }
    }
    // True the first time an action is met in this extraction.
    bool new_action(std::uint32_t action) { return mark(m_action_mark, action); }
    // Likewise, for the list of helpful actions.
    bool new_helpful(std::uint32_t action) { return mark(m_helpful_mark, action); }

private:
    bool mark(std::vector<std::uint32_t>& marks, std::uint32_t action)
    {
        if (marks[action] == m_round)
            return false;
        marks[action] = m_round;
        return true;
    }

    const RelaxedTask& m_task;
    std::uint32_t m_round = 0;
    std::vector<std::uint32_t> m_fact_mark;
    std::vector<std::uint32_t> m_unit_mark;
    std::vector<std::uint32_t> m_action_mark;
    std::vector<std::uint32_t> m_helpful_mark;
    std::vector<Fact> m_stack;
};

}  // namespace relaxation
