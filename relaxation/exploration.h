// The exploration of a relaxed task (relaxed_task.h) from a state: which
// facts can be reached, at what cost, and through which unit first.
//
// Costs are those of cost buckets: the facts given at the start cost 0; a
// unit fires once its last precondition is taken from the buckets, and adds
// its facts at the combined cost of its preconditions plus its own, the
// largest (Combine::MAX) or the sum (Combine::SUM). Buckets are taken
// cheapest first, each in the order its facts were reached; a zero-cost unit
// adds to the bucket being read. A fact reached more cheaply later takes the
// new cost and unit; its older entry is skipped. The caller's test of each
// fact taken decides when to stop (at the goal), before or after the units
// needing it are told.
//
// Summed costs can grow exponentially with the depth of a chain whose units
// each need several facts of the previous step (a problem made of copies,
// each step needing its condition in every copy), so SUM keeps buckets only
// below SUM_BUCKETS; a dearer fact goes on a heap ordered by cost and then
// by the order of reaching, which takes facts in the order the buckets
// would. Summed costs stop growing at MAX_SUM, so that they never overflow.
//
// Over Nodes::AND_OR, the task's inner facts skip the buckets: a fact taken
// first reaches each of its or-facts not yet reached, at its own cost, and
// tells the or-fact's needers at once, before its own; an and-fact (or an
// or-fact the caller reaches at the start) tells its needers as soon as it
// is reached. The caller's test sees the facts of the buckets only. Such an
// exploration is by layers: costs combine by their largest, an and-fact's
// unit costs 0 and every other unit 1, and the start's facts are all reached
// before a unit fires. A fact's cost is then its layer, no fact is reached
// more cheaply later, and the buckets are one queue, read in order.
// Nodes::FACTS leaves these tests out of the loops.
//
// The task must be finished first and outlive the exploration, which reads
// its arrays directly. All arrays are sized once (the heap grows to its
// peak); reached facts are stamped with the number of the exploration, so
// starting one clears nothing but the buckets used.
#pragma once

#include "relaxation/relaxed_task.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace relaxation {

enum class Combine { MAX, SUM };

// Whether an exploration tells the task's inner facts (relaxed_task.h) at once.
enum class Nodes { FACTS, AND_OR };

// What the caller's test of a fact taken from the buckets asks for.
enum class Next {
    GO_ON,
    STOP_NOW,   // stop before the units needing the fact are told
    STOP_AFTER  // stop once they are
};

template <Combine COMBINE, Nodes NODES = Nodes::FACTS>
class Exploration {
    static_assert(NODES == Nodes::FACTS || COMBINE == Combine::MAX, "an exploration by layers");

public:
    using Cost = std::int64_t;
    static constexpr bool AND_OR = NODES == Nodes::AND_OR;
    // SUM: the buckets kept, and the largest cost.
    static constexpr std::size_t SUM_BUCKETS = std::size_t{1} << 16;
    static constexpr Cost MAX_SUM = Cost{1} << 40;

    explicit Exploration(const RelaxedTask& task)
        : m_task(task),
          m_units(task.unit_count() > 0 ? &task.unit(0) : nullptr),
          m_adds(task.adds().data()),
          m_needers_begin(task.needers_begin()),
          m_needers(task.needers_data()),
          m_kinds(task.kinds()),
          m_ors_begin(task.ors_begin()),
          m_ors(task.ors_data()),
          m_stamp(task.fact_count(), 0),
          m_cost(task.fact_count(), 0),
          m_supporter(task.fact_count(), NONE),
          m_missing(task.unit_count(), 0),
          m_unit_cost(COMBINE == Combine::SUM ? task.unit_count() : 0, 0)
    {
        if constexpr (AND_OR) {
            m_queue.resize(task.fact_count());  // each fact is queued once
        } else if constexpr (COMBINE == Combine::MAX) {
            // Each layer reaches a new fact: no cost goes beyond the number
            // of facts times the dearest unit, so the buckets never grow.
            std::uint32_t dearest = 0;
            for (std::uint32_t u = 0; u < task.unit_count(); ++u)
                dearest = std::max(dearest, task.unit(u).cost);
            m_buckets.resize(task.fact_count() * std::max<std::size_t>(dearest, 1) + 2);
        }
    }

    // Starts an exploration: nothing reached, every unit missing all its preconditions.
    void start()
    {
        next_round(m_round, {&m_stamp});
        std::copy(m_task.pre_counts().begin(), m_task.pre_counts().end(), m_missing.begin());
        if constexpr (AND_OR) {
            m_queue_end = 0;
            return;
        }
        if constexpr (COMBINE == Combine::SUM)
            std::fill(m_unit_cost.begin(), m_unit_cost.end(), 0);
        for (std::size_t b = 0; b <= m_top && b < m_buckets.size(); ++b)
            m_buckets[b].clear();
        m_top = 0;
        m_heap.clear();
        m_heap_serial = 0;
    }

    // Reaches f at cost c through unit (NONE: given at the start), unless it
    // is reached at no more already. An inner fact is told at once.
    void reach(Fact f, Cost c, std::uint32_t unit)
    {
        if constexpr (AND_OR) {
            if (m_stamp[f] == m_round)
                return;
            m_stamp[f] = m_round;
            m_cost[f] = c;
            m_supporter[f] = unit;
            if (m_kinds[f] != RelaxedTask::FACT)
                tell(f, c);
            else
                m_queue[m_queue_end++] = f;
            return;
        }
        if (m_stamp[f] == m_round) {
            if (c >= m_cost[f])
                return;
        } else {
            m_stamp[f] = m_round;
        }
        m_cost[f] = c;
        m_supporter[f] = unit;
        const auto b = static_cast<std::size_t>(c);
        if constexpr (COMBINE == Combine::SUM) {
            if (b >= SUM_BUCKETS) {
                m_heap.push_back({c, m_heap_serial++, f});
                std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
                return;
            }
            if (b >= m_buckets.size())
                m_buckets.resize(b + 1);
        }
        m_buckets[b].push_back(f);
        if (b > m_top)
            m_top = b;
    }

    void fire_free_units()
    {
        for (std::uint32_t u : m_task.free_units())
            fire(u, 0);
    }

    // Takes the facts from the buckets, cheapest first, asking at_fact(f)
    // whether to go on; true when at_fact stopped the exploration.
    template <class AtFact>
    bool run(AtFact&& at_fact)
    {
        if constexpr (AND_OR) {
            for (std::size_t head = 0; head < m_queue_end; ++head) {
                const Fact f = m_queue[head];
                if (take(f, m_cost[f], at_fact))
                    return true;
            }
            return false;
        }
        // The buckets of SUM are made as they are first used: none, when
        // nothing is reached.
        for (std::size_t b = 0; b <= m_top && b < m_buckets.size(); ++b) {
            const auto c = static_cast<Cost>(b);
            // A bucket grows while it is read: zero-cost units add to it.
            for (std::size_t i = 0; i < m_buckets[b].size(); ++i) {
                const Fact f = m_buckets[b][i];
                if (m_cost[f] != c)
                    continue;  // reached more cheaply since
                if (take(f, c, at_fact))
                    return true;
            }
        }
        if constexpr (COMBINE == Combine::SUM) {
            while (!m_heap.empty()) {
                std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
                const HeapEntry entry = m_heap.back();
                m_heap.pop_back();
                if (m_cost[entry.fact] == entry.cost && take(entry.fact, entry.cost, at_fact))
                    return true;
            }
        }
        return false;
    }

    bool reached(Fact f) const { return m_stamp[f] == m_round; }
    // The cost of a reached fact.
    Cost cost(Fact f) const { return m_cost[f]; }
    // The unit that reached f at its cost; NONE for a fact of the start. For
    // an or-fact, the alternative that reached it.
    std::uint32_t supporter(Fact f) const { return m_supporter[f]; }

private:
    // A fact of the heap: dearer than the buckets.
    struct HeapEntry {
        Cost cost;
        std::uint64_t serial;  // the order of reaching
        Fact fact;
        bool operator>(const HeapEntry& o) const { return cost != o.cost ? cost > o.cost : serial > o.serial; }
    };

    // Takes f at cost c; true when at_fact stops the exploration.
    template <class AtFact>
    bool take(Fact f, Cost c, AtFact& at_fact)
    {
        const Next next = at_fact(f);
        if (next == Next::STOP_NOW)
            return true;
        process(f, c);
        return next == Next::STOP_AFTER;
    }

    // Tells the units needing f, taken at cost c; first, over AND_OR, the
    // or-facts that f reaches, which are no alternatives themselves.
    void process(Fact f, Cost c)
    {
        if constexpr (AND_OR) {
            const std::uint32_t ors_end = m_ors_begin[f + 1];
            for (std::uint32_t k = m_ors_begin[f]; k < ors_end; ++k) {
                const Fact o = m_ors[k];
                if (m_stamp[o] == m_round)
                    continue;
                m_stamp[o] = m_round;
                m_cost[o] = c;
                m_supporter[o] = f;
                tell(o, c);
            }
        }
        tell(f, c);
    }

    // Tells the units needing f, at cost c.
    void tell(Fact f, Cost c)
    {
        const std::uint32_t end = m_needers_begin[f + 1];
        for (std::uint32_t k = m_needers_begin[f]; k < end; ++k) {
            const std::uint32_t u = m_needers[k];
            if constexpr (COMBINE == Combine::SUM) {
                m_unit_cost[u] = std::min(m_unit_cost[u] + c, MAX_SUM);
                if (--m_missing[u] == 0)
                    fire(u, m_unit_cost[u]);
            } else if (--m_missing[u] == 0) {
                fire(u, c);
            }
        }
    }

    void fire(std::uint32_t u, Cost base)
    {
        const Unit& unit = m_units[u];
        Cost c = base + unit.cost;
        if constexpr (COMBINE == Combine::SUM)
            c = std::min(c, MAX_SUM);
        for (std::uint32_t k = unit.add_begin; k < unit.add_end; ++k)
            reach(m_adds[k], c, u);
    }

    const RelaxedTask& m_task;
    // The task's arrays, which do not move once it is finished.
    const Unit* m_units;
    const Fact* m_adds;
    const std::uint32_t* m_needers_begin;
    const std::uint32_t* m_needers;
    const std::uint8_t* m_kinds;  // AND_OR: per fact
    const std::uint32_t* m_ors_begin;
    const Fact* m_ors;
    std::uint32_t m_round = 0;
    std::vector<std::uint32_t> m_stamp;      // per fact: reached when equal to m_round
    std::vector<Cost> m_cost;                // per reached fact
    std::vector<std::uint32_t> m_supporter;  // per reached fact
    std::vector<std::uint32_t> m_missing;    // per unit: preconditions not yet taken
    std::vector<Cost> m_unit_cost;           // per unit, SUM: the costs of its preconditions taken
    std::vector<std::vector<Fact>> m_buckets;
    std::vector<Fact> m_queue;  // AND_OR: the buckets, in order
    std::size_t m_queue_end = 0;
    std::size_t m_top = 0;  // the highest bucket used in this exploration
    std::vector<HeapEntry> m_heap;  // SUM: the facts dearer than the buckets
    std::uint64_t m_heap_serial = 0;
};

}  // namespace relaxation
