#include "dnfplan/tags/tag_heuristic.h"

#include <algorithm>

namespace dnf {

TagHeuristic::TagHeuristic(const TagProblem& problem) : m_problem(problem)
{
    // The literal whose K l/t each tag fluent is: a unit that adds K l need
    // not add them too, since the unit from K l to its K l/t does.
    std::vector<Fluent> owner(problem.fluent_count());
    for (std::size_t l = 0; l < problem.literal_count(); ++l) {
        owner[l] = static_cast<Fluent>(l);
        for (const TagRange& r : problem.ranges(static_cast<Literal>(l)))
            for (std::uint32_t k = 0; k < r.count; ++k)
                owner[r.first + k] = static_cast<Fluent>(l);
    }
    std::vector<char> added(problem.literal_count(), 0);
    const std::vector<TagAction>& actions = problem.actions();
    FluentList pre;
    FluentList add;
    for (std::uint32_t a = 0; a < actions.size(); ++a) {
        for (const TagEffect& effect : actions[a].effects) {
            if (effect.add.empty())
                continue;
            pre = actions[a].pre;
            pre.insert(pre.end(), effect.when.begin(), effect.when.end());
            std::sort(pre.begin(), pre.end());
            pre.erase(std::unique(pre.begin(), pre.end()), pre.end());
            for (Fluent f : effect.add)
                if (f < problem.literal_count())
                    added[f] = 1;
            add.clear();
            for (Fluent f : effect.add)
                if (f < problem.literal_count() || !added[owner[f]])
                    add.push_back(f);
            for (Fluent f : effect.add)
                if (f < problem.literal_count())
                    added[f] = 0;
            add_unit(pre, add, a);
        }
    }
    // Merges, and K l giving every K l/t.
    for (std::size_t l = 0; l < problem.literal_count(); ++l) {
        const std::vector<TagRange>& ranges = problem.ranges(static_cast<Literal>(l));
        if (ranges.empty())
            continue;
        add.clear();
        for (const TagRange& r : ranges) {
            pre.clear();
            for (std::uint32_t k = 0; k < r.count; ++k) {
                pre.push_back(r.first + k);
                add.push_back(r.first + k);
            }
            add_unit(pre, {static_cast<Fluent>(l)}, NO_ACTION);
        }
        add_unit({static_cast<Fluent>(l)}, add, NO_ACTION);
    }

    // The units that need each fluent, as one flat array.
    const std::size_t fluents = problem.fluent_count();
    m_needed_begin.assign(fluents + 1, 0);
    for (const Unit& u : m_units)
        for (std::uint32_t k = u.pre_begin; k < u.pre_end; ++k)
            ++m_needed_begin[m_pre[k] + 1];
    for (std::size_t f = 0; f < fluents; ++f)
        m_needed_begin[f + 1] += m_needed_begin[f];
    m_needed.resize(m_pre.size());
    std::vector<std::uint32_t> fill(m_needed_begin.begin(), m_needed_begin.end() - 1);
    for (std::uint32_t u = 0; u < m_units.size(); ++u) {
        for (std::uint32_t k = m_units[u].pre_begin; k < m_units[u].pre_end; ++k)
            m_needed[fill[m_pre[k]]++] = u;
        m_pre_count.push_back(m_units[u].pre_end - m_units[u].pre_begin);
        if (m_pre_count.back() == 0)
            m_free_units.push_back(u);
    }

    m_goal_clauses.resize(problem.literal_count());
    for (std::uint32_t c = 0; c < problem.goal().size(); ++c)
        for (Fluent f : problem.goal()[c])
            m_goal_clauses[f].push_back(c);

    m_cost.assign(fluents, UNREACHED);
    m_supporter.assign(fluents, NONE);
    m_waiting.assign(m_units.size(), 0);
    m_unit_cost.assign(m_units.size(), 0);
    m_marked_unit.assign(m_units.size(), 0);
    m_marked_fluent.assign(fluents, 0);
    m_helpful_action.assign(actions.size(), 0);
    m_clause_done.assign(problem.goal().size(), 0);
}

void TagHeuristic::add_unit(const FluentList& pre, const FluentList& add, std::uint32_t action)
{
    Unit u;
    u.pre_begin = static_cast<std::uint32_t>(m_pre.size());
    m_pre.insert(m_pre.end(), pre.begin(), pre.end());
    u.pre_end = static_cast<std::uint32_t>(m_pre.size());
    u.add_begin = static_cast<std::uint32_t>(m_add.size());
    m_add.insert(m_add.end(), add.begin(), add.end());
    u.add_end = static_cast<std::uint32_t>(m_add.size());
    u.action = action;
    m_units.push_back(u);
}

void TagHeuristic::reach(Fluent f, Value c, std::uint32_t u)
{
    if (c >= m_cost[f])
        return;
    if (m_cost[f] == UNREACHED)
        m_touched.push_back(f);
    m_cost[f] = c;
    m_supporter[f] = u;
    const auto b = static_cast<std::size_t>(c);
    if (b >= m_buckets.size())
        m_buckets.resize(b + 1);
    m_buckets[b].push_back(f);
    m_top_bucket = std::max(m_top_bucket, b);
}

TagHeuristic::Values TagHeuristic::evaluate(const Word* state, std::vector<std::uint32_t>& helpful)
{
    ++m_evaluations;
    helpful.clear();
    for (Fluent f : m_touched) {
        m_cost[f] = UNREACHED;
        m_supporter[f] = NONE;
    }
    m_touched.clear();
    for (std::size_t b = 0; b <= m_top_bucket && b < m_buckets.size(); ++b)
        m_buckets[b].clear();
    m_top_bucket = 0;
    ++m_stamp;
    std::copy(m_pre_count.begin(), m_pre_count.end(), m_waiting.begin());
    std::fill(m_unit_cost.begin(), m_unit_cost.end(), 0);

    const std::size_t fluents = m_problem.fluent_count();
    for (std::size_t w = 0; w * 64 < fluents; ++w)
        for (Word bits = state[w]; bits != 0; bits &= bits - 1)
            reach(static_cast<Fluent>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))), 0, NONE);
    auto fire = [&](std::uint32_t u) {
        const Unit& unit = m_units[u];
        const Value c = m_unit_cost[u] + (unit.action == NO_ACTION ? 0 : 1);
        for (std::uint32_t k = unit.add_begin; k < unit.add_end; ++k)
            reach(m_add[k], c, u);
    };
    for (std::uint32_t u : m_free_units)
        fire(u);

    std::size_t open_clauses = m_problem.goal().size();
    for (std::uint32_t c = 0; c < m_clause_done.size(); ++c)
        m_clause_done[c] = 0;
    // A bucket grows while it is read: units of cost 0 add to the current one.
    for (std::size_t b = 0; b <= m_top_bucket && open_clauses > 0; ++b) {
        for (std::size_t i = 0; i < m_buckets[b].size() && open_clauses > 0; ++i) {
            const Fluent f = m_buckets[b][i];
            const auto c = static_cast<Value>(b);
            if (c != m_cost[f])
                continue;  // reached more cheaply since
            if (f < m_goal_clauses.size())
                for (std::uint32_t clause : m_goal_clauses[f])
                    if (!m_clause_done[clause]) {
                        m_clause_done[clause] = 1;
                        --open_clauses;
                    }
            for (std::uint32_t k = m_needed_begin[f]; k < m_needed_begin[f + 1]; ++k) {
                const std::uint32_t u = m_needed[k];
                m_unit_cost[u] += c;
                if (--m_waiting[u] == 0)
                    fire(u);
            }
        }
    }
    if (open_clauses > 0)
        return Values();

    // The relaxed plan, back from the cheapest literal of each goal clause.
    Values values;
    values.additive = 0;
    m_stack.clear();
    for (const FluentList& clause : m_problem.goal()) {
        Fluent best = clause.front();
        for (Fluent f : clause)
            if (m_cost[f] < m_cost[best])
                best = f;
        m_stack.push_back(best);
        values.additive += m_cost[best];
    }
    Value h = 0;
    while (!m_stack.empty()) {
        const Fluent f = m_stack.back();
        m_stack.pop_back();
        if (m_marked_fluent[f] == m_stamp)
            continue;
        m_marked_fluent[f] = m_stamp;
        const std::uint32_t u = m_supporter[f];
        if (u == NONE || m_marked_unit[u] == m_stamp)
            continue;
        m_marked_unit[u] = m_stamp;
        const Unit& unit = m_units[u];
        bool applicable = true;
        for (std::uint32_t k = unit.pre_begin; k < unit.pre_end; ++k) {
            m_stack.push_back(m_pre[k]);
            applicable = applicable && holds(state, m_pre[k]);
        }
        if (unit.action == NO_ACTION)
            continue;
        ++h;
        if (applicable && m_helpful_action[unit.action] != m_stamp) {
            m_helpful_action[unit.action] = m_stamp;
            helpful.push_back(unit.action);
        }
    }
    std::sort(helpful.begin(), helpful.end());
    values.plan = h;
    return values;
}

}  // namespace dnf
