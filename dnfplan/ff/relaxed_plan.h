// The relaxed-plan heuristic over belief states: how many actions a plan
// that ignores delete effects needs to reach the goal, and which actions
// start such a plan (the helpful actions).
//
// The relaxed problem is a relaxed task (relaxation/relaxed_task.h), built
// once from the domain. Its facts are the literals and
//   - or-facts: the goal clauses, and per impossibility condition its known
//     falsity (the complement of one of its literals holds);
//   - and-facts: an action under one of its executability conditions (an
//     operator), of that condition and every impossibility or-fact of the
//     action.
// Its units are the conditional effects of each operator, needing the
// operator and the effect's body, at cost 1 under the action; and the static
// laws, whose body implies their head, at cost 1 too (a layer, as an effect)
// but under no action. The exploration combines costs by their largest, so a
// fact's cost is its layer: the start is layer 0, and a unit adds in the
// layer after its last need. It stops once every goal clause is reached.
// Every fact keeps its first supporter, from which the relaxed plan is read
// backwards (relaxation/extraction.h); its size is the number of distinct
// actions in it (laws are free). Helpful actions are the actions of effects
// applied in the first layer.
//
// Members of a belief state are partial states: a literal that is not known
// to hold is not reached at the start. An effect whose head holds the
// complement of a body literal ("dunk causes -armed if armed") has a second
// unit, by cases, that adds that complement alone and needs, in place of the
// literal, its case fact: an or-fact of the literal alone, reached with it
// or, when the member leaves the literal unknown, at the start. Where the
// literal is false its complement holds already, so the effect makes the
// complement known either way. A member that cannot reach some goal clause
// even so is not a dead end (its unknown literals may be split by the real
// successor computation), so it gets a large value instead: UNREACHED per
// goal clause not reached, plus the plan to the clauses reached.
//
// Nothing is allocated per evaluation: the exploration and the extraction
// are sized once, with stamps in place of clearing. The value of a member
// depends on its literals only, and members are interned states that never
// change, so MAX and SUM keep the value and the helpful actions of every
// member explored (one entry per interned state).
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/belief/state.h"
#include "relaxation/exploration.h"
#include "relaxation/extraction.h"
#include "relaxation/relaxed_task.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dnf {

// How the values of the members of a belief state are combined.
enum class Aggregate {
    MAX,   // the largest member value
    SUM,   // the sum of the member values
    JOINT  // one relaxed plan from the literals known in every member
};

class RelaxedPlan {
public:
    using Value = std::int64_t;
    // The cost of a goal clause that a member cannot reach: more than any
    // relaxed plan can take.
    static constexpr Value UNREACHED = Value(1) << 24;

    RelaxedPlan(const Domain* domain, Aggregate aggregate);
    RelaxedPlan(const RelaxedPlan&) = delete;
    RelaxedPlan& operator=(const RelaxedPlan&) = delete;

    // The heuristic value of cs (0 when every member satisfies the goal).
    // With helpful set, the helpful actions of the members are collected too,
    // to be read with is_helpful until the next evaluation.
    Value evaluate(const CState& cs, bool helpful = false);
    // The value of one member state.
    Value evaluate(const State& s, bool helpful = false);

    // Whether the action with that index in the domain's action list was
    // helpful in the last evaluation that collected helpful actions.
    bool is_helpful(std::size_t action) const { return m_helpful[action] == m_helpful_round; }
    long evaluations() const { return m_evaluations; }

private:
    using Fact = relaxation::Fact;

    // A range [begin, end) of an index array.
    struct Range {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };

    // The relaxed task of the domain, finished; fills the members declared
    // before m_task.
    relaxation::RelaxedTask build_task(const Domain& domain);

    // One exploration from the literals of `start`, then the extraction of
    // its plan: the value of one member.
    Value explore(const Bitset& start, bool helpful);
    Value extract(bool helpful);

    Aggregate m_aggregate;
    std::vector<Fact> m_goal_facts;  // the goal clauses' or-facts
    Fact m_goal = 0;                  // their and-fact
    std::vector<std::pair<Fact, Literal>> m_case_facts;  // (or-fact, its literal)
    relaxation::RelaxedTask m_task;
    relaxation::Exploration<relaxation::Combine::MAX, relaxation::Nodes::AND_OR> m_exploration;
    relaxation::Extraction m_extraction;
    std::vector<std::uint32_t> m_new_helpful;  // helpful actions of the member being explored
    // Helpful actions of the last collecting evaluation.
    std::vector<std::uint32_t> m_helpful;
    std::uint32_t m_helpful_round = 0;
    Bitset m_known;  // literals known in every member (JOINT)
    // MAX, SUM: what is known of each member explored.
    struct Member {
        Value value = 0;
        bool has_helpful = false;
        Range helpful;  // its helpful actions, m_helpful_pool[begin, end)
    };
    std::unordered_map<const State*, Member> m_members;
    std::vector<std::uint32_t> m_helpful_pool;

    long m_evaluations = 0;
};

}  // namespace dnf
