// The relaxed-plan heuristic over belief states: how many actions a plan
// that ignores delete effects needs to reach the goal, and which actions
// start such a plan (the helpful actions).
//
// The relaxed problem is built once from the domain as flat arrays. Its nodes
// are the literals and a few disjunctions: the goal clauses, and one per
// impossibility condition (the condition is known false when the complement
// of one of its literals holds). Its units are
//   - operators: an action under one of its executability conditions, needing
//     that condition and every impossibility node of the action;
//   - effects: a conditional effect of an operator, needing the operator and
//     the effect's body;
//   - laws: a static law, whose body implies its head.
// Exploring from a set of literals counts, per unit, the needs still missing;
// a unit fires when its count reaches zero, and a literal it adds is queued
// one layer after the unit's. A disjunction is reached with its first literal.
// Every node keeps its first supporter, from which the relaxed plan is read
// backwards; its size is the number of distinct actions in it (laws are free).
// Helpful actions are the actions of effects applied in the first layer.
//
// Members of a belief state are partial states: a literal that is not known
// to hold is not reached at the start. An effect whose head holds the
// complement of a body literal ("dunk causes -armed if armed") has a second
// unit, by cases, that adds that complement alone and needs, in place of the
// literal, its case node: reached with the literal or, when the member leaves
// the literal unknown, at the start. Where the literal is false its
// complement holds already, so the effect makes the complement known either way. A member that cannot reach some goal
// clause even so is not a dead end (its unknown literals may be split by the
// real successor computation), so it gets a large value instead: UNREACHED
// per goal clause not reached, plus the plan to the clauses reached.
//
// Nothing is allocated per evaluation: counters are copied from their initial
// values, and "reached" and "marked" are stamps compared with the number of
// the current exploration. The value of a member depends on its literals
// only, and members are interned states that never change, so MAX and SUM
// keep the value and the helpful actions of every member explored (one entry
// per interned state).
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/belief/state.h"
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
    enum UnitKind : std::uint8_t { OPERATOR, EFFECT, LAW };

    // A range [begin, end) of an index array.
    struct Range {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };

    // Construction: a new unit needing the given nodes.
    std::uint32_t add_unit(UnitKind kind, std::int32_t owner, const std::vector<std::uint32_t>& needs,
                           const LiteralList& adds);
    // The operator and effect units of every action, and its impossibility
    // disjunctions, appended to clauses.
    void add_action_units(const ActionList& actions, std::vector<LiteralList>& clauses);
    // Who needs each node, and which disjunctions each literal reaches.
    void build_occurrences(const std::vector<LiteralList>& clauses);
    void size_scratch(std::size_t actions);

    // One exploration from the literals of `start`, then the extraction of
    // its plan: the value of one member.
    Value explore(const Bitset& start, bool helpful);
    // Node reached in the layer: the units needing it lose one missing need.
    void reach(std::uint32_t node, std::int32_t layer);
    void fire(std::uint32_t unit, std::int32_t layer);
    Value extract(bool helpful);

    Aggregate m_aggregate;
    std::uint32_t m_literal_count;
    std::uint32_t m_goal_count;  // goal clauses are the nodes right after the literals
    std::uint32_t m_node_count;

    // The relaxed problem, read-only after construction.
    std::vector<UnitKind> m_kind;
    std::vector<std::int32_t> m_owner;  // operator: its action; effect: its operator; law: -1
    std::vector<std::int32_t> m_needs_count;
    std::vector<Range> m_needs;       // into m_need_nodes
    std::vector<Range> m_adds;        // into m_add_literals
    std::vector<Range> m_effects_of;  // operator: its effect units, into m_effect_units
    std::vector<std::uint32_t> m_need_nodes;
    std::vector<std::uint32_t> m_add_literals;
    std::vector<std::uint32_t> m_effect_units;
    std::vector<Range> m_needed_by;  // per node: the units needing it, into m_needer_units
    std::vector<std::uint32_t> m_needer_units;
    std::vector<Range> m_clauses_of;  // per literal: the disjunctions holding it, into m_clause_nodes
    std::vector<std::uint32_t> m_clause_nodes;
    std::vector<std::uint32_t> m_free_units;  // units needing nothing
    std::vector<std::pair<std::uint32_t, Literal>> m_case_nodes;  // (node, its literal)

    // Scratch of one exploration.
    std::vector<std::int32_t> m_count;      // needs still missing, per unit
    std::vector<std::int32_t> m_unit_layer;  // layer of a fired unit
    std::vector<std::uint32_t> m_reached;   // stamp per node
    std::vector<std::int32_t> m_layer;      // per reached node
    std::vector<std::int32_t> m_support;    // literal: adding unit or -1; disjunction: its literal
    std::vector<std::uint32_t> m_queue;
    std::size_t m_queue_end = 0;
    std::uint32_t m_goals_left = 0;
    std::uint32_t m_round = 0;
    // Scratch of one extraction.
    std::vector<std::uint32_t> m_marked;  // stamp per node
    std::vector<std::uint32_t> m_used;    // stamp per unit
    std::vector<std::uint32_t> m_counted;  // stamp per action
    std::vector<std::uint32_t> m_listed;   // stamp per action: in m_new_helpful
    std::vector<std::uint32_t> m_new_helpful;  // helpful actions of the member being explored
    std::vector<std::uint32_t> m_stack;
    std::uint32_t m_mark_round = 0;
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
