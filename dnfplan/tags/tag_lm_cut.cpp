#include "dnfplan/tags/tag_lm_cut.h"

#include <algorithm>

namespace dnf {

using relaxation::NONE;

TagLmCut::TagLmCut(const TagProblem& problem) : m_problem(problem), m_task(problem.fluent_count())
{
    const std::vector<TagAction>& actions = problem.actions();
    FluentList pre;
    for (std::uint32_t a = 0; a < actions.size(); ++a) {
        for (const TagEffect& effect : actions[a].effects) {
            if (effect.add.empty())
                continue;
            pre = actions[a].pre;
            pre.insert(pre.end(), effect.when.begin(), effect.when.end());
            std::sort(pre.begin(), pre.end());
            pre.erase(std::unique(pre.begin(), pre.end()), pre.end());
            m_task.add_unit(pre, effect.add, a, 1);
        }
    }
    // Merges, and K l giving every K l/t.
    FluentList add;
    for (std::size_t l = 0; l < problem.literal_count(); ++l) {
        const std::vector<TagRange>& ranges = problem.ranges(static_cast<Literal>(l));
        if (ranges.empty())
            continue;
        const auto literal = static_cast<Fluent>(l);
        add.clear();
        for (const TagRange& r : ranges) {
            pre.clear();
            for (std::uint32_t k = 0; k < r.count; ++k) {
                pre.push_back(r.first + k);
                add.push_back(r.first + k);
            }
            m_task.add_unit(pre, std::span<const Fluent>(&literal, 1), NONE, 0);
        }
        m_task.add_unit(std::span<const Fluent>(&literal, 1), add, NONE, 0);
    }
    const relaxation::Fact clauses = m_task.add_facts(problem.goal().size());
    m_goal = m_task.add_facts(1);
    pre.clear();
    for (std::uint32_t c = 0; c < problem.goal().size(); ++c) {
        const relaxation::Fact clause = clauses + c;
        for (Fluent f : problem.goal()[c])
            m_task.add_unit(std::span<const Fluent>(&f, 1), std::span<const Fluent>(&clause, 1), NONE, 0);
        pre.push_back(clause);
    }
    m_task.add_unit(pre, std::span<const relaxation::Fact>(&m_goal, 1), NONE, 0);
    m_task.finish();
    m_lm_cut = std::make_unique<relaxation::LmCut>(m_task, actions.size());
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
