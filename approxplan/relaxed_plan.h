// The relaxed-plan heuristic of a belief state, and its helpful actions.
//
// The relaxation ignores what an action makes unknown or false: from the
// literals known in a member state, actions and static laws only add
// literals. Facts are the literals and one fact per action ("the action is
// executable"); unary operators link them:
//   - one per executability condition of an action: condition -> action fact, cost 0
//     (an action without conditions has its fact from the start);
//   - one per effect: body and action fact -> head literals, cost 1;
//   - one per static law: body -> head literals, cost 0.
// Impossibility conditions are left out, which only makes the relaxation
// weaker. Exploration runs layer by layer (cost-0 operators stay in their
// layer), with a counter of unreached preconditions per operator and a queue
// of reached facts, and stops once every goal literal is reached. Each fact
// keeps the operator that first reached it; the relaxed plan follows those
// back from the goal and counts its distinct actions. Its helpful actions are
// those whose operators fired in the first layer.
//
// A belief state's value is the sum of its members' values: every member must
// reach the goal, and the sum still falls when one member of many gets closer
// (measured against the largest value and against one relaxed plan from the
// literals common to all members, it solves the most). A member that cannot
// reach the goal even relaxed makes the belief state a dead end. Member values
// are cached by state serial, since interned states recur in many belief
// states. The helpful actions of a belief state are the union of its members',
// which are cached by serial too.
//
// All arrays are built once; an evaluation allocates nothing, except that the
// member cache grows with the states made.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "approxplan/action.h"
#include "common/literal.h"
#include "approxplan/effect.h"
#include "approxplan/literal_bits.h"
#include "approxplan/state.h"

namespace approx {

class RelaxedPlan {
public:
    static constexpr int DEAD_END = std::numeric_limits<int>::max();

    // Builds the operators over literal_count literals; keeps no reference to
    // its arguments. Action indices are positions in actions.
    RelaxedPlan(const ActionList& actions, const StaticLaws& statics, std::size_t literal_count,
                const Literals& goal);

    // The relaxed plan length from the literals of one state, or DEAD_END.
    // With helpful set, the actions of its first layer are listed in
    // m_new_helpful.
    int evaluate(const LiteralBits& literals, bool helpful = false);
    // The value of a belief state with these members, or DEAD_END.
    int evaluate(std::span<State* const> members);
    // Collects the helpful actions of a belief state: the union over its
    // members. Read them with is_helpful until the next call.
    void collect_helpful(std::span<State* const> members);
    bool is_helpful(std::size_t action) const { return m_helpful_mark[action] == m_helpful_epoch; }

private:
    using Fact = std::uint32_t;
    static constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

    struct Operator {
        std::uint32_t pre_begin;   // precondition facts m_pre_facts[pre_begin, pre_end)
        std::uint32_t pre_end;
        std::uint32_t head_begin;  // reached facts m_head_facts[head_begin, head_end)
        std::uint32_t head_end;
        std::uint32_t action;      // the action whose effect it is; NONE for cost 0
    };

    void add_operator(std::span<const Fact> pre, std::span<const Literal> heads, Fact extra_head,
                      std::uint32_t action);
    void reach(Fact f, std::uint32_t level, std::uint32_t by);
    void fire(std::uint32_t op, std::uint32_t level);
    // Layered exploration from the reached facts of layer 0; true when every
    // goal literal was reached.
    bool explore();
    // Follows the supporters back from the goal; the number of distinct actions.
    int extract(bool helpful);
    void need(Fact f);

    std::size_t m_fact_count;  // literals, then one fact per action
    std::vector<Literal> m_goal;

    std::vector<Operator> m_operators;
    std::vector<Fact> m_pre_facts;
    std::vector<Fact> m_head_facts;
    std::vector<std::uint32_t> m_pre_count;       // per operator, the size of its precondition
    std::vector<std::uint32_t> m_consumer_start;  // fact f: m_consumers[start[f], start[f + 1])
    std::vector<std::uint32_t> m_consumers;
    std::vector<Fact> m_free_facts;               // facts every state has: actions without conditions
    std::vector<std::uint32_t> m_free_operators;  // operators without preconditions
    std::vector<char> m_is_goal;

    // Scratch of an evaluation; a fact's entries are valid when its stamp is the epoch.
    std::uint32_t m_epoch = 0;
    std::vector<std::uint32_t> m_stamp;
    std::vector<std::uint32_t> m_level;
    std::vector<std::uint32_t> m_supporter;  // operator, NONE for a fact of the state itself
    std::vector<std::uint32_t> m_unreached;  // per operator, preconditions not yet reached
    std::vector<Fact> m_layer;               // facts of the layer being processed
    std::vector<Fact> m_next_layer;
    std::uint32_t m_level_in_hand = 0;       // the layer being processed
    std::size_t m_goals_left = 0;
    std::vector<std::uint32_t> m_needed;     // fact stamps of the extraction
    std::vector<std::uint32_t> m_used;       // operator stamps of the extraction
    std::vector<std::uint32_t> m_counted;    // action stamps of the extraction
    std::vector<std::uint32_t> m_listed;     // action stamps: listed as helpful in this evaluation
    std::vector<Fact> m_stack;
    std::vector<std::uint32_t> m_helpful_mark;  // per action
    std::uint32_t m_helpful_epoch = 0;
    std::vector<std::uint32_t> m_new_helpful;   // the helpful actions of the member being evaluated

    std::vector<int> m_member_value;         // by state serial; -1 when not yet computed
    // By state serial: the member's helpful actions, m_helpful_pool[begin, end);
    // begin is NONE when not yet computed.
    struct HelpfulRange {
        std::uint32_t begin = NONE;
        std::uint32_t end = NONE;
    };
    std::vector<HelpfulRange> m_member_helpful;
    std::vector<std::uint32_t> m_helpful_pool;
};

}  // namespace approx
