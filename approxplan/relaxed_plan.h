// The relaxed-plan heuristic of a belief state, and its helpful actions.
//
// The relaxation ignores what an action makes unknown or false: from the
// literals known in a member state, actions and static laws only add
// literals. It is a relaxed task (relaxation/relaxed_task.h) whose facts are
// the literals and one fact per action ("the action is executable"), with
// units
//   - one per executability condition of an action: condition -> action fact, cost 0
//     (an action without conditions has its fact from the start);
//   - one per effect: body and action fact -> head literals, cost 1;
//   - one per static law: body -> head literals, cost 0.
// Impossibility conditions are left out, which only makes the relaxation
// weaker. The exploration combines costs by their largest and stops once
// every goal literal is taken; the relaxed plan counts the distinct actions
// of its units, and its helpful actions are those whose units fired in the
// first layer.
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
#include "relaxation/exploration.h"
#include "relaxation/extraction.h"
#include "relaxation/relaxed_task.h"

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
    using Fact = relaxation::Fact;
    static constexpr std::uint32_t NONE = relaxation::NONE;

    static relaxation::RelaxedTask build_task(const ActionList& actions, const StaticLaws& statics,
                                              std::size_t literal_count, std::vector<Fact>& free_facts);
    // Follows the relaxed plan back from the goal; the number of distinct actions.
    int extract(bool helpful);

    std::vector<Literal> m_goal;
    std::vector<Fact> m_free_facts;  // facts every state has: actions without conditions (before m_task)
    relaxation::RelaxedTask m_task;
    std::vector<char> m_is_goal;
    relaxation::Exploration<relaxation::Combine::MAX> m_exploration;
    relaxation::Extraction m_extraction;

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
