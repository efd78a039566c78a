// Checks a plan with a SAT solver: is there an initial state from which it
// fails? The answer is a proof of validity or a counterexample, found
// without enumerating states.
//
// The plan's execution from every initial state is encoded over the cone of
// its conditions (cone.h, one cone for all of them): a variable per cone
// fluent per step up to the last step that reads it, the statements of the
// initial formula that constrain the cone as clauses (initial_clauses.h),
// each step's conditional effects as the successor-state clauses of a
// deterministic action, and, as the query, that some step's action is not
// executable or the goal fails at the end. Effects read the state before
// their step, and a fluent takes the value of the last effect that fires on
// it, or keeps its own: the successor the check by parts computes, so that
// both checks give one verdict (where effects of one step may make a fluent
// both true and false, the belief states, on partial states, may differ). Unsatisfiable: the plan is valid.
// Satisfiable: the model's first-step values, completed by a model of the
// whole initial formula, are an initial state from which the plan fails.
// The first failing step over all initial states is then found by asking
// for a failure before the one found until there is none.
//
// Like the check by parts, this reasons on complete states.
//
// One solver serves every plan checked: the variables of the initial values
// and the clauses of the statements stay (with what the solver learned about
// them), and each plan's clauses are guarded by a variable of their own,
// assumed while that plan is checked and falsified afterwards. A second
// solver holds the whole initial formula, for initial states and completions.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/check/cone.h"
#include "dnfplan/check/parts_check.h"
#include "dnfplan/language/node.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace CaDiCaL {
class Solver;
}

namespace dnf {

class SatCheck {
public:
    using Verdict = PartsCheck::Verdict;
    // A complete state: per fluent, 1 true or 0 false.
    using CompleteState = std::vector<std::int8_t>;

    // Ends the run, as the belief states do, when the initial formula has no model.
    SatCheck(const Domain& domain, const Node* init);
    ~SatCheck();
    SatCheck(const SatCheck&) = delete;
    SatCheck& operator=(const SatCheck&) = delete;

    // Some initial state.
    void initial_state(CompleteState& state);
    // An initial state from which no plan reaches the goal, found when one
    // exists that even the delete relaxation proves so: a set U of atoms false
    // in it, such that every effect (under every executability law of its
    // action) or static law that makes an atom of U true needs an atom of U,
    // and the goal needs every atom of one of its clauses, all in U. No step
    // ever makes an atom of U true from there. False when the solver finds
    // no such state (there may still be a dead one).
    bool dead_initial_state(CompleteState& state);

    // Checks the plan. When it fails, `counterexample` (if given) receives an
    // initial state from which it fails at the verdict's step (or the goal).
    Verdict check(const std::vector<const Action*>& plan, CompleteState* counterexample);
    // Likewise, and when the plan fails, up to `limit` initial states that
    // defeat it, in counterexamples[0, found): the first fails at the
    // verdict's step, each later one at any step, and each differs from all
    // before it on the fluents of the plan's cone (a guarded clause per state
    // found excludes it). `counterexamples` grows to `limit` states and is
    // never shrunk, so that its states' storage serves every call.
    Verdict check(const std::vector<const Action*>& plan, std::vector<CompleteState>& counterexamples,
                  std::size_t limit, std::size_t& found);

    // Runs the plan on a complete state: the number of steps executable
    // before the first that is not, and whether the goal holds after all.
    static Verdict run(const Domain& domain, const std::vector<const Action*>& plan, const CompleteState& state);

    long solver_calls() const { return m_calls; }

private:
    // The variable of fluent f at step 0, made (with the clauses of the
    // statements that mention f) when first asked for.
    int initial_var(std::uint32_t f);
    // The solver literal of l at step t.
    int at(Literal l, std::size_t t) const;
    // The cone of the plan, with the last step each fluent is read at.
    void build_cone(const std::vector<const Action*>& plan);
    // Adds the guarded clauses of one plan; returns the failure variables
    // per step (0 where a step cannot fail), the goal's last.
    std::vector<int> encode(const std::vector<const Action*>& plan, int guard);
    void encode_step(std::size_t j, std::size_t first, std::size_t end, int guard);
    int fails_at(const Action& action, std::size_t t, int guard);
    int goal_fails(std::size_t t, int guard);
    // A variable implied by the conjunction of literals at step t, and implying it.
    int conjunction(const LiteralList& body, std::size_t t, int guard);
    void add(std::initializer_list<int> clause, int guard);
    void add(const std::vector<int>& clause, int guard);
    // The complete initial state of the current model.
    void complete_model(CompleteState& state);
    // Both checks: up to `limit` counterexamples into states[0, count).
    Verdict check(const std::vector<const Action*>& plan, CompleteState* states, std::size_t limit,
                  std::size_t& count);

    const Domain& m_domain;
    std::size_t m_fluents;
    std::vector<const Node*> m_roots;                   // the statements
    std::vector<std::vector<std::uint32_t>> m_mentioned;  // per statement, its fluents
    std::vector<char> m_encoded;                        // per statement, its clauses given
    Cone m_cone;
    std::unique_ptr<CaDiCaL::Solver> m_solver;
    std::unique_ptr<CaDiCaL::Solver> m_initial;  // the whole initial formula
    int m_vars = 0;                              // last variable of m_solver
    int m_true = 0;                              // a variable that is true
    std::vector<int> m_var0;                     // per fluent, its step-0 variable, or 0
    std::vector<std::size_t> m_last;             // per cone fluent, the last step it is read at
    std::vector<int> m_base;                     // per cone fluent: its variable at step t > 0 is m_base + t
    std::vector<int> m_clause;                   // scratch
    CompleteState m_state;                       // scratch of check
    // Scratch of encode_step: per fluent, the effects that set it, in order,
    // each as the literal of its firing and whether it makes the fluent true.
    std::vector<std::vector<std::pair<int, bool>>> m_changes;
    std::vector<std::uint32_t> m_touched;
    long m_calls = 0;
};

}  // namespace dnf
