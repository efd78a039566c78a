#include "relaxation/lm_cut.h"

#include <algorithm>

namespace relaxation {

LmCut::LmCut(const RelaxedTask& task, std::size_t actions)
    : m_task(task),
      m_payer(task.unit_count()),
      m_initial_cost(actions + task.unit_count(), 0),
      m_achievers_begin(task.fact_count() + 1, 0),
      m_stamp(task.fact_count(), 0),
      m_fact_cost(task.fact_count(), 0),
      m_missing(task.unit_count(), 0),
      m_critical(task.unit_count(), NONE),
      m_fired(task.unit_count(), 0),
      m_goal_zone(task.fact_count(), 0),
      m_start_zone(task.fact_count(), 0),
      m_in_cut(actions + task.unit_count(), 0)
{
    for (std::uint32_t u = 0; u < task.unit_count(); ++u) {
        const Unit& unit = task.unit(u);
        m_payer[u] = unit.action != NONE && unit.action < actions ? unit.action : static_cast<std::uint32_t>(actions + u);
        m_initial_cost[m_payer[u]] = std::max<Cost>(m_initial_cost[m_payer[u]], unit.cost);
    }
    m_cost = m_initial_cost;
    // A counting sort of (added fact, unit) pairs, as RelaxedTask does for needers.
    for (Fact f : task.adds())
        ++m_achievers_begin[f + 1];
    for (std::size_t f = 0; f < task.fact_count(); ++f)
        m_achievers_begin[f + 1] += m_achievers_begin[f];
    m_achievers.resize(task.adds().size());
    std::vector<std::uint32_t> fill(m_achievers_begin.begin(), m_achievers_begin.end() - 1);
    for (std::uint32_t u = 0; u < task.unit_count(); ++u)
        for (std::uint32_t k = task.unit(u).add_begin; k < task.unit(u).add_end; ++k)
            m_achievers[fill[task.adds()[k]]++] = u;
}

LmCut::Cost LmCut::value(std::span<const Fact> facts, Fact goal)
{
    std::copy(m_initial_cost.begin(), m_initial_cost.end(), m_cost.begin());
    m_max_value = 0;
    m_cut_sum = 0;
    m_cuts = 0;
    if (!explore(facts, goal))
        return DEAD_END;
    m_max_value = m_fact_cost[goal];
    // Costs only fall, so the goal stays reached in every later round.
    while (m_fact_cost[goal] > 0) {
        const Cost cost = find_cut(facts, goal);
        if (m_cut.empty() || cost <= 0)
            break;  // never so; kept from looping
        m_cut_sum += cost;
        ++m_cuts;
        for (std::uint32_t p : m_cut)
            m_cost[p] -= cost;
        explore(facts, goal);
    }
    return std::max(m_max_value, m_cut_sum);
}

void LmCut::reach(Fact f, Cost c)
{
    if (m_stamp[f] == m_round) {
        if (c >= m_fact_cost[f])
            return;
    } else {
        m_stamp[f] = m_round;
    }
    m_fact_cost[f] = c;
    const auto b = static_cast<std::size_t>(c);
    if (b >= m_buckets.size())
        m_buckets.resize(b + 1);
    m_buckets[b].push_back(f);
    m_top = std::max(m_top, b);
}

bool LmCut::explore(std::span<const Fact> facts, Fact goal)
{
    next_round(m_round, {&m_stamp, &m_fired});
    std::copy(m_task.pre_counts().begin(), m_task.pre_counts().end(), m_missing.begin());
    for (std::size_t b = 0; b <= m_top && b < m_buckets.size(); ++b)
        m_buckets[b].clear();
    m_top = 0;
    auto fire = [&](std::uint32_t u, Fact critical, Cost base) {
        const Unit& unit = m_task.unit(u);
        m_fired[u] = m_round;
        m_critical[u] = critical;
        const Cost c = base + m_cost[payer(u)];
        for (std::uint32_t k = unit.add_begin; k < unit.add_end; ++k)
            reach(m_task.adds()[k], c);
    };
    for (Fact f : facts)
        reach(f, 0);
    for (std::uint32_t u : m_task.free_units())
        fire(u, NONE, 0);
    // Facts are taken cheapest first, so a unit's last precondition taken is
    // one of its dearest: its critical one.
    for (std::size_t b = 0; b <= m_top; ++b) {
        for (std::size_t i = 0; i < m_buckets[b].size(); ++i) {
            const Fact f = m_buckets[b][i];
            const auto c = static_cast<Cost>(b);
            if (m_fact_cost[f] != c)
                continue;  // reached more cheaply since
            for (std::uint32_t u : m_task.needers(f))
                if (--m_missing[u] == 0)
                    fire(u, f, c);
        }
    }
    return m_stamp[goal] == m_round;
}

void LmCut::spread(std::uint32_t u, std::vector<Fact>& queue)
{
    const Unit& unit = m_task.unit(u);
    for (std::uint32_t k = unit.add_begin; k < unit.add_end; ++k) {
        const Fact g = m_task.adds()[k];
        if (m_goal_zone[g] == m_zone_round) {
            if (m_in_cut[payer(u)] != m_zone_round) {
                m_in_cut[payer(u)] = m_zone_round;
                m_cut.push_back(payer(u));
            }
        } else if (m_start_zone[g] != m_zone_round) {
            m_start_zone[g] = m_zone_round;
            queue.push_back(g);
        }
    }
}

LmCut::Cost LmCut::find_cut(std::span<const Fact> facts, Fact goal)
{
    next_round(m_zone_round, {&m_goal_zone, &m_start_zone, &m_in_cut});
    m_cut.clear();
    // The goal zone, back over units of cost 0.
    m_queue.assign(1, goal);
    m_goal_zone[goal] = m_zone_round;
    while (!m_queue.empty()) {
        const Fact f = m_queue.back();
        m_queue.pop_back();
        for (std::uint32_t k = m_achievers_begin[f]; k < m_achievers_begin[f + 1]; ++k) {
            const std::uint32_t u = m_achievers[k];
            if (m_fired[u] != m_round || m_cost[payer(u)] != 0)
                continue;
            const Fact p = m_critical[u];
            if (p != NONE && m_goal_zone[p] != m_zone_round) {
                m_goal_zone[p] = m_zone_round;
                m_queue.push_back(p);
            }
        }
    }
    // The start zone, forward over critical preconditions; the units that
    // cross into the goal zone are the cut. The goal costs more than 0, so
    // no fact of the state is in the goal zone.
    m_queue.clear();
    for (Fact f : facts)
        if (m_start_zone[f] != m_zone_round) {
            m_start_zone[f] = m_zone_round;
            m_queue.push_back(f);
        }
    for (std::uint32_t u : m_task.free_units())
        spread(u, m_queue);
    while (!m_queue.empty()) {
        const Fact f = m_queue.back();
        m_queue.pop_back();
        for (std::uint32_t u : m_task.needers(f))
            if (m_fired[u] == m_round && m_critical[u] == f)
                spread(u, m_queue);
    }
    // Every unit of the cut costs more than 0: one of cost 0 would have put
    // its critical precondition into the goal zone.
    Cost cheapest = DEAD_END;
    for (std::uint32_t p : m_cut)
        cheapest = std::min(cheapest, m_cost[p]);
    return cheapest;
}

}  // namespace relaxation
