/*
 * Builds the relaxed task once, with the goal turned into a single fact, and then has LmCut value
 * each state from the list of its facts. Unlike TagHeuristic's, the task is not cut to a relevant
 * part, so every set bit of the state is passed on.
 */
#include "dnfplan/tags/tag_lm_cut.h"

namespace dnf {

using relaxation::NONE;

TagLmCut::TagLmCut(const TagProblem& problem) : m_problem(problem), m_task(problem.fluent_count())
{
    add_tag_units(problem, m_task);
    // Clause c becomes fact clauses + c, apart from the fluents, so that its literals are
    // alternative ways to reach it.
    const relaxation::Fact clauses = m_task.add_facts(problem.goal().size());
    m_goal = m_task.add_facts(1);
    FluentList pre;
    for (std::uint32_t c = 0; c < problem.goal().size(); ++c) {
        const relaxation::Fact clause = clauses + c;
        for (Fluent f : problem.goal()[c])
            m_task.add_unit(std::span<const Fluent>(&f, 1), std::span<const Fluent>(&clause, 1), NONE, 0);
        pre.push_back(clause);
    }
    m_task.add_unit(pre, std::span<const relaxation::Fact>(&m_goal, 1), NONE, 0);
    m_task.finish();
    m_lm_cut = std::make_unique<relaxation::LmCut>(m_task, problem.actions().size());
}

TagLmCut::Value TagLmCut::value(const Word* state)
{
    m_facts.clear();
    const std::size_t fluents = m_problem.fluent_count();
    for (std::size_t w = 0; w * 64 < fluents; ++w)
        for (Word bits = state[w]; bits != 0; bits &= bits - 1)
            m_facts.push_back(static_cast<Fluent>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))));
    const relaxation::LmCut::Cost h = m_lm_cut->value(m_facts, m_goal);
    return h == relaxation::LmCut::DEAD_END ? DEAD_END : h;
}

}  // namespace dnf
