// Executes a plan by parts: whether each action is executable in every state
// it meets and whether the goal holds in every final state, decided without
// building the belief state.
//
// Each condition of the plan (one literal of an action's executability
// condition, the whole condition when an action has several, or one goal
// clause) depends on the initial values of only some fluents: those its
// literals read, and, going back through the plan, the conditions of the
// effects that may change them. That cone is widened by every statement of
// the initial formula that mentions one of its fluents (statements sharing a
// fluent are not independent), and the condition is decided on every
// complete assignment of the cone that the statements allow, by running the
// plan on it. Independent uncertainty is thus never multiplied out, so a
// plan is checked in time that grows with its cones, not with the belief
// state.
//
// The check works on complete states: an action whose executability holds
// in every completion of a partial state passes, where executing the belief
// state may stop at it.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/check/cone.h"
#include "dnfplan/language/initial_statements.h"
#include "dnfplan/language/node.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dnf {

class PartsCheck {
public:
    // The most complete assignments one condition may need.
    static constexpr std::size_t MAX_CASES = std::size_t{1} << 22;

    struct Verdict {
        std::size_t executed = 0;  // steps executable in every state before the first that is not
        bool goal = false;         // all steps executable and the goal holds in every final state
    };

    PartsCheck(const Domain& domain, const Node* init);

    // Checks the plan; false, with `why` set, when a condition needs more
    // than MAX_CASES assignments or a statement is too large to expand.
    bool run(const std::vector<const Action*>& plan, Verdict& verdict, std::string& why);

    // Whether the plan is valid, when its conditions before step `from` are
    // known to hold (its first `from` steps are those of a valid plan, and a
    // condition reads only the steps before it): the rest are decided, the
    // goal first. `decided` is false when a condition needs more than
    // MAX_CASES assignments or a statement is too large to expand.
    bool valid_from(const std::vector<const Action*>& plan, std::size_t from, bool& decided);

private:
    // A condition: the literal sets of which one must hold (one set for a
    // literal or a goal clause of one literal each), read after `step` steps.
    struct Condition {
        std::size_t step = 0;
        const Action* action = nullptr;  // the action's executability, or null
        std::vector<LiteralList> any;    // null action: the clause, one literal per set
    };

    // The conditions read after step i (i == plan.size(): the goal's).
    void conditions_at(const std::vector<const Action*>& plan, std::size_t i,
                       std::vector<Condition>& conditions) const;
    // Whether the condition holds in every state after its step.
    bool holds_everywhere(const std::vector<const Action*>& plan, const Condition& condition, bool& too_large);
    // The cone of the condition (m_cone, m_read_count, m_effects) and the
    // statements that constrain it (m_cone_statements, marked in m_taken).
    void collect_cone(const std::vector<const Action*>& plan, const Condition& condition);
    void add_to_cone(Literal l);
    // An upper estimate of the cases of the cone.
    double estimated_cases() const;
    // Sets the literals of the cone's one-term statements, leaves the others
    // in m_cone_statements and clears m_taken; false when they contradict.
    bool set_one_term_statements();
    bool holds(const Condition& condition, const std::vector<std::int8_t>& value) const;
    // Enumerates the assignments of the cone from statement k on; false once
    // the condition fails in one of them.
    bool enumerate(std::size_t k, const std::vector<const Action*>& plan, const Condition& condition);
    // Runs the plan on every completion of the current assignment.
    bool run_cases(const Condition& condition);

    const Domain& m_domain;
    std::vector<StatementTerms> m_statements;
    bool m_complete = true;
    std::vector<std::vector<std::uint32_t>> m_mentioned;  // per statement, its fluents

    // Working state of one condition.
    Cone m_cone;
    std::vector<std::uint32_t> m_cone_statements;  // the statements of the cone with a choice
    std::vector<std::uint32_t> m_free;             // cone fluents no chosen term assigns
    std::vector<std::int8_t> m_value;              // per fluent, initially: 1 true, 0 false, -1 open
    std::vector<std::int8_t> m_work;               // per fluent, while the plan runs
    std::vector<Literal> m_changes;
    std::size_t m_cases = 0;
    bool m_too_large = false;
};

}  // namespace dnf
