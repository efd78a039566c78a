// The relaxed-plan heuristic over belief states: how many actions a plan
// that ignores delete effects needs to reach the goal, and which actions
// start such a plan (the helpful actions).
//
// The relaxed problem is a relaxed task (relaxation/relaxed_task.h) built once
// from the domain. Its facts are the literals, a few disjunctions (the goal
// clauses, one per impossibility condition: the condition is known false
// when the complement of one of its literals holds, and the case nodes
// below), and one fact per operator. A disjunction is reached with its
// first literal, through one zero-cost unit per disjunct. The other units are
//   - operators: an action under one of its executability conditions, needing
//     that condition and every impossibility disjunction of the action, and
//     giving the operator's fact at no cost;
//   - effects: a conditional effect of an operator, needing the operator's
//     fact and the effect's body, adding its head one layer later;
//   - laws: a static law, whose body implies its head one layer later.
// The exploration combines costs by their largest and takes a zero-cost
// unit's fact at once (a disjunction or an operator counts in the layer of
// the literal that reached it). The relaxed plan is read backwards from the
// goal clauses through every fact's first supporter; its size is the number
// of distinct actions in it (laws are free). Helpful actions are the actions
// of effects applied in the first layer.
//
// Members of a belief state are partial states: a literal that is not known
// to hold is not reached at the start. An effect whose head holds the
// complement of a body literal ("dunk causes -armed if armed") has a second
// unit, by cases, that adds that complement alone and needs, in place of the
// literal, its case node: reached with the literal or, when the member leaves
// the literal unknown, at the start. Where the literal is false its
// complement holds already, so the effect makes the complement known either way. A member that cannot
// reach some goal clause even so is not a dead end (its unknown literals may be split by the
// real successor computation), so it gets a large value instead: UNREACHED
// per goal clause not reached, plus the plan to the clauses reached.
//
// Nothing is allocated per evaluation. The value of a member depends on its literals
// only, and members are interned states that never change, so MAX and SUM
// keep the value and the helpful actions of every member explored (one entry
// per interned state).
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/belief/state.h"
#include "relaxation/exploration.h"
#include "relaxation/extraction.h"
#include "relaxation/relaxed_task.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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
    using Exploration = relaxation::Exploration<relaxation::Combine::MAX, true>;

    // A range [begin, end) of an index array.
    struct Range {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };

    // The disjunctions: goal clauses, then per action its impossibility
    // disjunctions (m_ruled_out), then the case nodes; then their units.
    void add_disjunctions(const Domain& domain);
    // The operators, effects and laws.
    void add_operators(const Domain& domain);
    // The case node of literal l.
    Fact case_node(Literal l) const;

    // One exploration from the literals of `start`, then the extraction of
    // its plan: the value of one member.
    Value explore(const Bitset& start, bool helpful);
    Value extract(bool helpful);

    Aggregate m_aggregate;
    std::uint32_t m_literal_count;
    std::uint32_t m_goal_count;  // goal clauses are the facts right after the literals
    relaxation::RelaxedTask m_task;
    std::vector<std::vector<Fact>> m_ruled_out;  // per action
    std::vector<bool> m_never;                   // per action: an empty impossibility condition
    std::vector<std::pair<Fact, Literal>> m_case_nodes;  // (fact, its literal)

    std::unique_ptr<Exploration> m_exploration;
    std::unique_ptr<relaxation::Extraction> m_extraction;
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
