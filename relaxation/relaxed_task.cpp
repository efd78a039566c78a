/*
 * Collects units and facts into flat arrays, then inverts those arrays so that a fact leads
 * straight to the units and or-facts waiting for it. The adding methods only append; finish()
 * turns what they appended into indexes, so it must come after the last of them and before
 * needers() or kind() is used. relevant_part() reads a finished task, walks it forward from a
 * start and backward from targets, and rebuilds the units both walks reach through the same
 * add_unit() and finish().
 */
#include "relaxation/relaxed_task.h"

namespace relaxation {

namespace {

// The offsets of a counting sort by fact: the entries of fact f go to
// [begin[f], begin[f + 1]).
void counting_offsets(const std::vector<Fact>& keys, std::size_t facts, std::vector<std::uint32_t>& begin)
{
    // Counts go one slot up, so the running sum leaves each fact's start in its own slot. Keys {2,
    // 0, 2} over 3 facts count to {0, 1, 0, 2} and sum to {0, 1, 1, 3}: fact 1 is empty and fact 2
    // has [1, 3).
    begin.assign(facts + 1, 0);
    for (Fact f : keys)
        ++begin[f + 1];
    for (std::size_t f = 0; f < facts; ++f)
        begin[f + 1] += begin[f];
}

}  // namespace

std::uint32_t RelaxedTask::add_unit(std::span<const Fact> pre, std::span<const Fact> adds, std::uint32_t action,
                                    std::uint32_t cost)
{
    Unit u;
    u.pre_begin = static_cast<std::uint32_t>(m_pre.size());
    m_pre.insert(m_pre.end(), pre.begin(), pre.end());
    u.pre_end = static_cast<std::uint32_t>(m_pre.size());
    u.add_begin = static_cast<std::uint32_t>(m_adds.size());
    m_adds.insert(m_adds.end(), adds.begin(), adds.end());
    u.add_end = static_cast<std::uint32_t>(m_adds.size());
    u.action = action;
    u.cost = cost;
    const auto number = static_cast<std::uint32_t>(m_units.size());
    // No needers list holds such a unit, so its counter would never drop to 0; an exploration has
    // to fire it from this list.
    if (pre.empty())
        m_free_units.push_back(number);
    m_units.push_back(u);
    m_pre_count.push_back(static_cast<std::uint32_t>(pre.size()));
    return number;
}

Fact RelaxedTask::add_or(std::span<const Fact> alternatives)
{
    const Fact f = add_facts(1);
    m_kind.resize(m_fact_count, FACT);
    m_kind[f] = OR_FACT;
    m_alternatives.insert(m_alternatives.end(), alternatives.begin(), alternatives.end());
    // Only the end is kept, as each range starts where the previous one ended: alternatives {4, 7}
    // and then {7} give ends 2 and 3.
    m_or_ranges.emplace_back(f, static_cast<std::uint32_t>(m_alternatives.size()));
    return f;
}

Fact RelaxedTask::add_and(std::span<const Fact> parts)
{
    const Fact f = add_facts(1);
    m_kind.resize(m_fact_count, FACT);
    m_kind[f] = AND_FACT;
    // With no parts this is a free unit, so the and-fact holds from the start.
    add_unit(parts, std::span<const Fact>(&f, 1), NONE, 0);
    return f;
}

void RelaxedTask::finish()
{
    // Covers plain facts added since the last add_or() or add_and().
    m_kind.resize(m_fact_count, FACT);
    // The or-facts of each alternative, by the same counting sort as the
    // needers, so in the order the or-facts were added.
    counting_offsets(m_alternatives, m_fact_count, m_ors_begin);
    m_ors.resize(m_alternatives.size());
    {
        std::vector<std::uint32_t> fill(m_ors_begin.begin(), m_ors_begin.end() - 1);
        std::uint32_t k = 0;
        for (const auto& [or_fact, end] : m_or_ranges)
            for (; k < end; ++k)
                m_ors[fill[m_alternatives[k]]++] = or_fact;
    }
    // A counting sort of (fact, unit) pairs into one flat array.
    counting_offsets(m_pre, m_fact_count, m_needers_begin);
    m_needers.resize(m_pre.size());
    // A cursor per fact, copied so that the offsets themselves stay intact. A precondition listed
    // twice is entered twice, which matches its count in m_pre_count.
    std::vector<std::uint32_t> fill(m_needers_begin.begin(), m_needers_begin.end() - 1);
    for (std::uint32_t u = 0; u < m_units.size(); ++u)
        for (std::uint32_t k = m_units[u].pre_begin; k < m_units[u].pre_end; ++k)
            m_needers[fill[m_pre[k]]++] = u;
}

RelaxedTask relevant_part(const RelaxedTask& task, std::span<const Fact> start, std::span<const Fact> targets,
                          std::vector<char>& relevant)
{
    const std::size_t facts = task.fact_count();
    const std::size_t units = task.unit_count();
    // An or-fact has no unit that adds it, so the walks below could not follow it.
    for (Fact f = 0; f < facts; ++f) {
        if (task.kind(f) != RelaxedTask::FACT) {
            relevant.assign(facts, 1);
            return task;
        }
    }
    // Forward: the facts the relaxation reaches from the start, and the units that fire.
    std::vector<char> reached(facts, 0);
    std::vector<char> fires(units, 0);
    std::vector<std::uint32_t> missing(task.pre_counts());
    std::vector<Fact> queue;
    auto fire = [&](std::uint32_t u) {
        fires[u] = 1;
        const Unit& unit = task.unit(u);
        for (std::uint32_t k = unit.add_begin; k < unit.add_end; ++k)
            if (!reached[task.adds()[k]]) {
                // Marked when queued, so a fact is queued once and lowers each counter only once
                // per listing.
                reached[task.adds()[k]] = 1;
                queue.push_back(task.adds()[k]);
            }
    };
    for (Fact f : start)
        if (!reached[f]) {
            reached[f] = 1;
            queue.push_back(f);
        }
    for (std::uint32_t u : task.free_units())
        fire(u);
    for (std::size_t next = 0; next < queue.size(); ++next)
        for (std::uint32_t u : task.needers(queue[next]))
            if (--missing[u] == 0)
                fire(u);

    // Backward from the targets, through the units that fire.
    std::vector<std::uint32_t> adders_begin(facts + 1, 0);
    for (std::uint32_t u = 0; u < units; ++u)
        if (fires[u])
            for (std::uint32_t k = task.unit(u).add_begin; k < task.unit(u).add_end; ++k)
                ++adders_begin[task.adds()[k] + 1];
    for (std::size_t f = 0; f < facts; ++f)
        adders_begin[f + 1] += adders_begin[f];
    std::vector<std::uint32_t> adders(adders_begin[facts]);
    std::vector<std::uint32_t> fill(adders_begin.begin(), adders_begin.end() - 1);
    for (std::uint32_t u = 0; u < units; ++u)
        if (fires[u])
            for (std::uint32_t k = task.unit(u).add_begin; k < task.unit(u).add_end; ++k)
                adders[fill[task.adds()[k]]++] = u;
    relevant.assign(facts, 0);
    std::vector<char> kept(units, 0);
    queue.clear();
    auto need = [&](Fact f) {
        if (!relevant[f]) {
            relevant[f] = 1;
            queue.push_back(f);
        }
    };
    for (Fact f : targets)
        need(f);
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // Copied, because need() may grow the queue and move its elements.
        const Fact f = queue[next];
        for (std::uint32_t k = adders_begin[f]; k < adders_begin[f + 1]; ++k) {
            const std::uint32_t u = adders[k];
            // A unit that adds several relevant facts turns up once for each.
            if (kept[u])
                continue;
            kept[u] = 1;
            for (std::uint32_t p = task.unit(u).pre_begin; p < task.unit(u).pre_end; ++p)
                need(task.pre()[p]);
        }
    }

    RelaxedTask part(facts);
    std::vector<Fact> adds;
    // Goes by unit number, not by the order of the backward walk, to preserve the needers' order.
    for (std::uint32_t u = 0; u < units; ++u) {
        if (!kept[u])
            continue;
        const Unit& unit = task.unit(u);
        adds.clear();
        // At least one add remains, since a relevant fact led to the unit; its preconditions need
        // no filter, as need() marked them all.
        for (std::uint32_t k = unit.add_begin; k < unit.add_end; ++k)
            if (relevant[task.adds()[k]])
                adds.push_back(task.adds()[k]);
        part.add_unit(std::span<const Fact>(task.pre().data() + unit.pre_begin, unit.pre_end - unit.pre_begin), adds,
                      unit.action, unit.cost);
    }
    part.finish();
    return part;
}

}  // namespace relaxation
