// The relaxed-plan heuristic on the tag compilation (tag_problem.h), with
// helpful actions.
//
// Deletions are ignored. Every conditional effect that adds something is a
// unit of its own, needing the action's condition and the effect's; merges
// are units that cost nothing, and so is the step from K l to every K l/t.
// Costs are additive (each unit's cost is the sum of its conditions' costs
// plus its own), computed by a Dijkstra sweep over cost buckets that stops
// once every goal clause is reached. The relaxed plan follows each reached fluent's cheapest
// unit back from the goal. Its value is the number of its units that are
// effects (an action with many conditional effects, used for several of
// them, counts once per effect), and its helpful actions are those of its
// units whose conditions hold in the state.
//
// All working arrays are members, sized once: an evaluation allocates
// nothing once they have reached their peak.
#pragma once

#include "dnfplan/tags/tag_problem.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace dnf {

// A state of the compiled problem: one bit per knowledge fluent.
using Word = std::uint64_t;
inline bool holds(const Word* state, Fluent f) { return (state[f >> 6] >> (f & 63)) & 1u; }

class TagHeuristic {
public:
    using Value = std::int64_t;
    static constexpr Value DEAD_END = std::numeric_limits<Value>::max();

    explicit TagHeuristic(const TagProblem& problem);

    // Two values of a state: the relaxed plan's, and the additive one (the
    // sum over the goal clauses of the cost of each one's cheapest literal).
    // Both are DEAD_END when the relaxation cannot reach the goal.
    struct Values {
        Value plan = DEAD_END;
        Value additive = DEAD_END;
    };

    // The values of the state and, in `helpful`, its helpful compiled
    // actions, ascending.
    Values evaluate(const Word* state, std::vector<std::uint32_t>& helpful);

    long evaluations() const { return m_evaluations; }

private:
    static constexpr std::uint32_t NO_ACTION = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();
    static constexpr Value UNREACHED = std::numeric_limits<Value>::max();

    struct Unit {
        std::uint32_t pre_begin, pre_end;  // into m_pre
        std::uint32_t add_begin, add_end;  // into m_add
        std::uint32_t action;              // compiled action, or NO_ACTION (cost 0)
    };

    void add_unit(const FluentList& pre, const FluentList& add, std::uint32_t action);
    // Reaches fluent f at cost c through unit u (NONE: the state).
    void reach(Fluent f, Value c, std::uint32_t u);

    const TagProblem& m_problem;
    std::vector<Unit> m_units;
    std::vector<Fluent> m_pre;
    std::vector<Fluent> m_add;
    // For each fluent, the units that need it: m_needed[m_needed_begin[f] ..].
    std::vector<std::uint32_t> m_needed_begin;
    std::vector<std::uint32_t> m_needed;
    std::vector<std::uint32_t> m_free_units;  // units without conditions
    // Per literal fluent, the goal clauses that name it.
    std::vector<std::vector<std::uint32_t>> m_goal_clauses;

    // Working state of one evaluation.
    std::vector<Value> m_cost;
    std::vector<std::uint32_t> m_supporter;
    std::vector<std::uint32_t> m_pre_count;  // per unit, its number of conditions
    std::vector<std::uint32_t> m_waiting;    // per unit, conditions not yet reached
    std::vector<Value> m_unit_cost;
    std::vector<std::uint32_t> m_touched;  // fluents whose cost was set
    std::vector<std::uint32_t> m_clause_done;
    std::vector<std::uint32_t> m_marked_unit;    // stamps
    std::vector<std::uint32_t> m_marked_fluent;  // stamps
    std::vector<std::uint32_t> m_helpful_action;  // stamps
    std::uint32_t m_stamp = 0;
    std::vector<Fluent> m_stack;
    // The fluents to expand, by cost: costs only grow during a sweep, so
    // buckets replace a heap. Entries whose cost has dropped since are stale.
    std::vector<std::vector<Fluent>> m_buckets;
    std::size_t m_top_bucket = 0;  // the highest bucket used in this sweep
    long m_evaluations = 0;
};

}  // namespace dnf
