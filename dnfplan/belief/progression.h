// Successor belief states: what a belief state becomes under an action.
//
// Every member is a partial state, so an effect whose body is open in a
// member splits it into cases: one per open body literal being false, and
// one in which the whole body holds. The effects of one action are evaluated
// against the states before the action and applied together at the end. The
// results are pruned by subsumption (see SubsumptionCheck) and interned in
// the state table.
//
// Ownership: the domain and the state table are not owned. Temporaries
// (states not yet interned) belong to the computation that made them and end
// interned or deleted before next_cstate returns. The scratch sets are kept
// between calls so that a successor costs no allocation for them.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/belief/literals.h"
#include "dnfplan/belief/state.h"
#include "dnfplan/belief/state_table.h"
#include "dnfplan/belief/subsumption_check.h"

#include <memory>
#include <vector>

namespace dnf {

class Progression {
public:
    Progression(const Domain* domain, StateTable* states) : m_domain(domain), m_states(states) {}

    // The successor of csin under act (executable in csin), with its plan
    // length, action and predecessor set.
    // With outcomes, the union over the choices of one outcome per one-of
    // of the successors under the effects and the chosen outcomes.
    std::unique_ptr<CState> next_cstate(const CState* csin, const Action* act);

private:
    // The members of csin split by these effects (Effect values or
    // pointers), their changes pending (one of the two scratch sets).
    template <class Effects>
    StateSet* split_all(const CState* csin, const Effects& effects);
    // The successor of csin under an action with outcomes.
    std::unique_ptr<CState> next_by_outcomes(const CState* csin, const Action* act);
    // Applies e to the members of cs into the empty csout. False (csout left
    // empty) when e changes no member: cs then stands as the result.
    bool split_effect(const StateSet* cs, const Effect& e, StateSet* csout);
    // False when e changes nothing in s (its head holds or its body is known
    // false); otherwise st receives the body literals still open in s.
    bool sat_value(const State* s, const Effect& e, LiteralList* st) const;
    // Whether case n of member *it is kept: no state already passed on (in
    // csout or fresh) and no later member is a subset of it. A dropped n is
    // deleted; a kept one takes over the member's pending effects.
    bool keeps_case(const StateSet* cs, const StateSet* csout, const std::vector<State*>& fresh,
                    StateSet::iterator it, State* n) const;
    // Applies the pending effects of the members of cs, drops subsumed ones
    // while the check is on, and interns the rest into csout.
    void execute_effect(CState* csout, const StateSet* cs);

    const Domain* m_domain;
    StateTable* m_states;
    SubsumptionCheck m_subsumption;

    // Scratch space of one successor computation.
    StateSet m_work_a;
    StateSet m_work_b;
    LiteralList m_open;           // open body literals of one member
    std::vector<State*> m_fresh;  // cases made by split_effect
    std::vector<State*> m_kept;   // results of execute_effect, put in order at the end
    std::vector<std::size_t> m_choice;    // an outcome per one-of
    std::vector<const Effect*> m_chosen;  // the effects of one choice of outcomes
    CState m_part;                        // the successor under one choice
    std::vector<State*> m_union;          // the members of every choice
};

}  // namespace dnf
