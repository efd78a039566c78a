#include "dnfplan/tags/tag_search.h"

#include <algorithm>
#include <cstring>

namespace dnf {

namespace {

constexpr std::uint32_t NO_PARENT = 0xffffffffu;

void set_bit(Word* s, Fluent f) { s[f >> 6] |= Word{1} << (f & 63); }
void clear_bit(Word* s, Fluent f) { s[f >> 6] &= ~(Word{1} << (f & 63)); }

}  // namespace

std::size_t TagSearch::Hash::operator()(StateId id) const
{
    const Word* s = search->state(id);
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (std::size_t w = 0; w < search->m_width; ++w) {
        h ^= s[w] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
    }
    return static_cast<std::size_t>(h ^ (h >> 33));
}

bool TagSearch::Equal::operator()(StateId a, StateId b) const
{
    return std::memcmp(search->state(a), search->state(b), search->m_width * sizeof(Word)) == 0;
}

TagSearch::TagSearch(const TagProblem& problem, TagHeuristic& heuristic)
    : m_problem(problem),
      m_heuristic(heuristic),
      m_width((problem.fluent_count() + 63) / 64),
      m_seen(1024, Hash{this}, Equal{this}),
      m_next(m_width, 0)
{
}

bool TagSearch::applicable(const Word* s, const TagAction& action) const
{
    return std::all_of(action.pre.begin(), action.pre.end(), [s](Fluent f) { return holds(s, f); });
}

bool TagSearch::satisfies_goal(const Word* s) const
{
    return std::all_of(m_problem.goal().begin(), m_problem.goal().end(), [s](const FluentList& clause) {
        return std::any_of(clause.begin(), clause.end(), [s](Fluent f) { return holds(s, f); });
    });
}

void TagSearch::merge(Literal l)
{
    Word* s = m_next.data();
    if (holds(s, l))
        return;
    const std::vector<TagRange>& ranges = m_problem.ranges(l);
    for (const TagRange& r : ranges) {
        bool all = true;
        for (std::uint32_t k = 0; k < r.count && all; ++k)
            all = holds(s, r.first + k);
        if (!all)
            continue;
        set_bit(s, l);
        for (const TagRange& to : ranges)
            for (std::uint32_t k = 0; k < to.count; ++k)
                set_bit(s, to.first + k);
        return;
    }
}

void TagSearch::apply(const Word* from, const TagAction& action)
{
    m_adds.clear();
    m_dels.clear();
    for (const TagEffect& e : action.effects) {
        if (!std::all_of(e.when.begin(), e.when.end(), [from](Fluent f) { return holds(from, f); }))
            continue;
        if (std::any_of(e.unless.begin(), e.unless.end(), [from](Fluent f) { return holds(from, f); }))
            continue;
        m_adds.insert(m_adds.end(), e.add.begin(), e.add.end());
        m_dels.insert(m_dels.end(), e.del.begin(), e.del.end());
    }
    std::copy(from, from + m_width, m_next.begin());
    for (Fluent f : m_adds)
        set_bit(m_next.data(), f);
    for (Fluent f : m_dels)
        clear_bit(m_next.data(), f);
    for (Literal l : action.touched)
        merge(l);
}

bool TagSearch::record(StateId parent, std::uint32_t action, StateId& id)
{
    id = static_cast<StateId>(m_parent.size());
    m_words.insert(m_words.end(), m_next.begin(), m_next.end());
    if (!m_seen.insert(id).second) {
        m_words.resize(m_words.size() - m_width);
        return false;
    }
    m_parent.push_back(parent);
    m_via.push_back(action);
    return true;
}

bool TagSearch::expand(StateId id, bool& goal)
{
    goal = satisfies_goal(state(id));
    if (goal)
        return true;
    const TagHeuristic::Values values = m_heuristic.evaluate(state(id), m_helpful);
    if (values.plan == TagHeuristic::DEAD_END)
        return false;
    ++m_expansions;
    const TagHeuristic::Value h[2] = {values.plan, values.additive};
    for (int k = 0; k < 2; ++k) {
        if (h[k] < m_best[k]) {
            m_best[k] = h[k];
            m_turns[1] -= BOOST;
            m_turns[3] -= BOOST;
        }
    }
    const std::vector<TagAction>& actions = m_problem.actions();
    for (std::uint32_t a = 0; a < actions.size(); ++a) {
        if (!applicable(state(id), actions[a]))
            continue;
        const bool helpful = std::binary_search(m_helpful.begin(), m_helpful.end(), a);
        for (int k = 0; k < 2; ++k) {
            m_open[2 * k].push({h[k], m_age++, id, a});
            if (helpful)
                m_open[2 * k + 1].push({h[k], m_age++, id, a});
        }
    }
    return true;
}

bool TagSearch::run(std::vector<std::size_t>& plan)
{
    std::fill(m_next.begin(), m_next.end(), 0);
    for (Fluent f : m_problem.init())
        set_bit(m_next.data(), f);
    for (std::size_t l = 0; l < m_problem.literal_count(); ++l)
        merge(static_cast<Literal>(l));
    StateId id = 0;
    record(NO_PARENT, 0, id);
    bool goal = false;
    expand(id, goal);
    while (!goal) {
        int list = -1;
        for (int k = 0; k < LISTS; ++k)
            if (!m_open[k].empty() && (list < 0 || m_turns[k] < m_turns[list]))
                list = k;
        if (list < 0)
            return false;
        const Entry e = m_open[list].top();
        m_open[list].pop();
        ++m_turns[list];
        apply(state(e.state), m_problem.actions()[e.action]);
        if (!record(e.state, e.action, id))
            continue;
        if (list % 2 == 1)
            ++m_preferred_expansions;
        expand(id, goal);
    }
    extract(id, plan);
    return true;
}

void TagSearch::extract(StateId id, std::vector<std::size_t>& plan) const
{
    plan.clear();
    for (; m_parent[id] != NO_PARENT; id = m_parent[id])
        plan.push_back(m_problem.actions()[m_via[id]].action);
    std::reverse(plan.begin(), plan.end());
}

}  // namespace dnf
