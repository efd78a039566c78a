// Plan reduction: a valid plan made shorter by removing what it does not need,
// each removal kept only when the plan still reaches the goal.
//
// Passes, repeated while one of them removes something and time remains:
// every single action, from the last to the first; then each two consecutive
// actions (an action and the one that undoes it); then shortcuts: when the
// belief state after step i is contained in the one after a later step j
// (every member of the first is a member of the second), steps i+1..j are
// cut, since whatever follows step j works from every state step i leaves.
// Every removal is decided by the check by parts, or, where a condition needs
// more cases than that check takes, by executing the belief states where the
// initial one is small (below), else by the SAT check; once the check by
// parts has given up on one plan, the others decide the rest, since a shorter
// plan of the same actions rarely needs fewer cases and giving up costs the
// enumeration. A removal from step k on leaves the conditions before step k
// as they were, so only the later ones are decided again, the goal first. The shortcuts compare belief states; the initial belief state
// is asked for only when they are, and only when the product of the term
// counts of the initial formula's statements, which bounds its partial
// states, is at most MAX_SHORTCUT_STATES: building it is what the checks
// avoid, and a large one is neither built nor compared within a reduction's
// few seconds (nor interrupted once begun).
//
// Ownership: the domain, the initial formula, the progression and the initial
// belief state are the planner's; the reduction keeps only its check.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/belief/progression.h"
#include "dnfplan/belief/state.h"
#include "dnfplan/check/parts_check.h"
#include "dnfplan/check/sat_check.h"
#include "dnfplan/language/node.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace dnf {

class PlanReduction {
public:
    using Plan = std::vector<const Action*>;
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t MAX_SHORTCUT_STATES = 4096;

    // initial_belief_state builds (once) and returns the initial belief state.
    PlanReduction(const Domain& domain, const Node* init, Progression& progression,
                  std::function<const CState*()> initial_belief_state);
    ~PlanReduction();
    PlanReduction(const PlanReduction&) = delete;
    PlanReduction& operator=(const PlanReduction&) = delete;

    // Whether every action of the plan is executable in every state it meets
    // and the goal holds in every final state; with `from`, its steps before
    // `from` are known to be those of a valid plan.
    bool valid(const Plan& plan, std::size_t from = 0);
    // The plan, valid, with what could be removed before the deadline removed.
    Plan reduce(Plan plan, Clock::time_point deadline);
    // Checks made so far.
    std::size_t checks() const { return m_checks; }

private:
    bool drop_runs(Plan& plan, std::size_t run, Clock::time_point deadline);
    bool cut_shortcuts(Plan& plan, Clock::time_point deadline);
    // The belief states after each step (index 0: the initial one); false
    // when the deadline passes first.
    bool belief_states(const Plan& plan, std::vector<std::unique_ptr<CState>>& passed, Clock::time_point deadline);
    bool valid_by_sat(const Plan& plan);
    bool valid_by_belief_states(const Plan& plan);
    // Whether the initial belief state is small enough for shortcuts.
    bool shortcuts_affordable();

    const Domain& m_domain;
    const Node* m_init;
    PartsCheck m_parts;
    bool m_parts_gave_up = false;
    int m_affordable = -1;  // shortcuts_affordable(), once known
    std::unique_ptr<SatCheck> m_sat;  // made when the check by parts first gives up
    Progression& m_progression;
    std::function<const CState*()> m_initial_belief_state;
    std::size_t m_checks = 0;
};

}  // namespace dnf
