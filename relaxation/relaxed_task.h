// A relaxed task: facts, numbered from 0, and units that add facts and
// delete none. A unit has its preconditions, the facts it adds, the action it
// stands for (or none: a law, a merge, the step into a disjunction) and its
// cost. A unit that adds several facts stands for one unary unit per fact,
// all with the same preconditions: one counter of missing preconditions
// serves them all. A disjunction is either a fact of its own with one
// zero-cost unit per disjunct, or an or-fact.
//
// Two kinds of fact never wait in the buckets of an exploration: they are
// told to the units needing them the moment they are reached (inner facts,
// for an Exploration over Nodes::AND_OR).
//   - An or-fact (add_or) holds when one of its alternatives does: it is
//     reached with the first of them taken, so at the cheapest of their
//     costs, and its supporter is that alternative. A program's disjunctions
//     (goal clauses, the falsity of a condition) cost one test per
//     alternative taken, and no unit.
//   - An and-fact (add_and) holds when all its parts do: a zero-cost unit
//     of its own adds it, once the last part is taken (so at the dearest
//     part's cost under Combine::MAX, the only combination it is for). Units
//     that share a condition (the conditional effects of one action) need
//     the and-fact, and are told in the order they were added.
//
// A program builds the task once from its problem (add_unit, add_or,
// add_and, then finish) and explores it per state (exploration.h); the task
// is read-only after finish. Everything is in flat arrays: a unit's ranges
// index m_pre and m_adds, a fact's needers are m_needers[m_needers_begin[f],
// [f + 1]), and the or-facts that name f as an alternative are
// m_ors[m_ors_begin[f], [f + 1]), in the order they were added.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace relaxation {

using Fact = std::uint32_t;
inline constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

struct Unit {
    std::uint32_t pre_begin, pre_end;  // into RelaxedTask::pre()
    std::uint32_t add_begin, add_end;  // into RelaxedTask::adds()
    std::uint32_t action;              // the action it stands for, or NONE
    std::uint32_t cost;
};

class RelaxedTask {
public:
    explicit RelaxedTask(std::size_t facts = 0) : m_fact_count(facts) {}

    // Facts may be added while units are (a program numbering its
    // disjunctions as it meets them); returns the first new fact.
    Fact add_facts(std::size_t count)
    {
        const auto first = static_cast<Fact>(m_fact_count);
        m_fact_count += count;
        return first;
    }
    // Adds a unit; returns its number.
    std::uint32_t add_unit(std::span<const Fact> pre, std::span<const Fact> adds, std::uint32_t action,
                           std::uint32_t cost);
    // Adds an or-fact over the alternatives, which are facts of the
    // buckets (neither or-facts nor and-facts); returns it.
    Fact add_or(std::span<const Fact> alternatives);
    // Adds an and-fact over the parts, and the zero-cost unit without an
    // action that adds it; returns the fact.
    Fact add_and(std::span<const Fact> parts);
    // Builds the index of needers and of or-facts; no unit or fact is added
    // after.
    void finish();

    std::size_t fact_count() const { return m_fact_count; }
    std::size_t unit_count() const { return m_units.size(); }
    const Unit& unit(std::uint32_t u) const { return m_units[u]; }
    const std::vector<Fact>& pre() const { return m_pre; }
    const std::vector<Fact>& adds() const { return m_adds; }
    // Per unit, its number of preconditions.
    const std::vector<std::uint32_t>& pre_counts() const { return m_pre_count; }
    // Units without preconditions.
    const std::vector<std::uint32_t>& free_units() const { return m_free_units; }
    // The units that need fact f, in the order they were added.
    std::span<const std::uint32_t> needers(Fact f) const
    {
        return {m_needers.data() + m_needers_begin[f], m_needers.data() + m_needers_begin[f + 1]};
    }
    const std::uint32_t* needers_begin() const { return m_needers_begin.data(); }
    const std::uint32_t* needers_data() const { return m_needers.data(); }

    enum Kind : std::uint8_t { FACT, OR_FACT, AND_FACT };
    Kind kind(Fact f) const { return static_cast<Kind>(m_kind[f]); }
    const std::uint8_t* kinds() const { return m_kind.data(); }
    // The or-facts that name f as an alternative are ors_data()[ors_begin()[f], [f + 1]).
    const std::uint32_t* ors_begin() const { return m_ors_begin.data(); }
    const Fact* ors_data() const { return m_ors.data(); }

private:
    std::size_t m_fact_count;
    std::vector<Unit> m_units;
    std::vector<Fact> m_pre;
    std::vector<Fact> m_adds;
    std::vector<std::uint32_t> m_pre_count;
    std::vector<std::uint32_t> m_free_units;
    std::vector<std::uint32_t> m_needers_begin;
    std::vector<std::uint32_t> m_needers;
    std::vector<std::uint8_t> m_kind;  // per fact, a Kind
    std::vector<Fact> m_alternatives;  // of every or-fact, in the order added
    std::vector<std::pair<Fact, std::uint32_t>> m_or_ranges;  // or-fact, end of its alternatives
    std::vector<std::uint32_t> m_ors_begin;
    std::vector<Fact> m_ors;
};

// The part of a finished task that an exploration (exploration.h) from a
// state reachable from `start` can use on its way to `targets`: the units
// whose preconditions the relaxation reaches from `start` (a unit that needs
// a fact out of that reach never fires from such a state) and that add a
// relevant fact, each with only those of its adds; a fact is relevant when it
// is a target or a precondition of a unit kept. Facts keep their numbers, and
// the units their order, actions and costs; `relevant` gets one flag per
// fact. An exploration of the part from a reachable state, given only the
// state's relevant facts, takes each relevant fact at the cost, through the
// unit and in the order that one of the whole task does (what it leaves out
// only ever reaches facts that are not relevant), at a fraction of the work
// where most facts lead nowhere near a target. For a task of plain facts
// only; one with or-facts or and-facts is kept whole, every fact relevant.
RelaxedTask relevant_part(const RelaxedTask& task, std::span<const Fact> start, std::span<const Fact> targets,
                          std::vector<char>& relevant);

// Starts a new round of stamps; when the counter wraps, every stamp is
// cleared so that no old stamp equals a new round.
inline void next_round(std::uint32_t& round, std::initializer_list<std::vector<std::uint32_t>*> stamps)
{
    if (++round != 0)
        return;
    for (std::vector<std::uint32_t>* s : stamps)
        std::fill(s->begin(), s->end(), 0u);
    round = 1;
}

}  // namespace relaxation
