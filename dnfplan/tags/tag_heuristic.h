// The relaxed-plan heuristic on the tag compilation (tag_problem.h), with
// helpful actions.
//
// Deletions are ignored. The relaxed task (relaxation/relaxed_task.h) has the
// knowledge fluents as facts; every conditional effect that adds something is
// a unit of its own, needing the action's condition and the effect's; merges
// are units that cost nothing, and so is the step from K l to every K l/t.
// Costs are additive (each unit's cost is the sum of its conditions' costs
// plus its own), and the exploration stops once every goal clause has a
// literal taken from the buckets. The relaxed plan follows each reached
// fluent's cheapest unit back from the cheapest literal of each goal clause.
// Its value is the number of its units that are effects (an action with many
// conditional effects, used for several of them, counts once per effect),
// and its helpful actions are those of its units whose conditions hold in the
// state.
//
// The task is cut to its part on the way to the goal from what the initial
// state reaches (relaxation::relevant_part), and an exploration starts from
// the state's facts in that part: the same values and helpful actions as
// the whole task's, for the states reachable from the initial one, which
// are the only ones the searches value.
//
// All working arrays are members, sized once: an evaluation allocates
// nothing once they have reached their peak.
#pragma once

#include "dnfplan/tags/tag_problem.h"
#include "relaxation/exploration.h"
#include "relaxation/extraction.h"
#include "relaxation/relaxed_task.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace dnf {

// A state of the compiled problem: one bit per knowledge fluent.
using Word = std::uint64_t;
inline bool holds(const Word* state, Fluent f) { return (state[f >> 6] >> (f & 63)) & 1u; }

// The units of the relaxed task of a compiled problem: one per conditional
// effect that adds something, needing the action's condition and the
// effect's, at cost 1 under its compiled action; then the merges, and the
// steps from K l to every K l/t, at no cost.
void add_tag_units(const TagProblem& problem, relaxation::RelaxedTask& task);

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

    // The max value of a state: the cost of the dearest goal clause when a
    // unit's cost is the dearest of its conditions' plus its own. It is a
    // lower bound on the actions a plan from the state needs when the
    // compilation is exact (no tags, as in a sample's problem), or DEAD_END.
    Value max_value(const Word* state);

    long evaluations() const { return m_evaluations; }

private:
    static constexpr Value UNREACHED = std::numeric_limits<Value>::max();

    // The cost of reaching the goal clauses; false when one is not reached.
    // The clause reached last is at the cost of the last fact taken.
    template <class Exploration>
    bool explore(Exploration& exploration, const Word* state, relaxation::Fact& last);
    // The relaxed plan's value and helpful actions, and the additive value.
    Values extract(const Word* state, std::vector<std::uint32_t>& helpful);

    const TagProblem& m_problem;
    // The relaxed task's part on the way to the goal (relaxation::relevant_part),
    // and its facts as a mask of a state's words: an exploration starts from
    // a state's relevant facts only.
    relaxation::RelaxedTask m_task;
    std::vector<Word> m_relevant;
    // Per literal fluent, the goal clauses that name it.
    std::vector<std::vector<std::uint32_t>> m_goal_clauses;
    std::unique_ptr<relaxation::Exploration<relaxation::Combine::SUM>> m_exploration;
    std::unique_ptr<relaxation::Exploration<relaxation::Combine::MAX>> m_max_exploration;  // made when first asked
    std::unique_ptr<relaxation::Extraction> m_extraction;
    std::vector<std::uint32_t> m_clause_done;
    long m_evaluations = 0;
};

}  // namespace dnf
