// Adds win over deletes of one atom. Under the standard reading a step
// computes all of its effects in the state before it and then, for each atom,
// applies the deletes first and the adds after them. The planners apply the
// heads of all laws that fire in a step at once, so the ground laws of an
// action must never let a delete of an atom fire together with an add of it.
#pragma once

#include <functional>

#include "common/proposition.h"

namespace pddl {

// Rewrites the dynamic laws of one ground action (laws holds only that
// action's laws; the others are left alone). A delete that an add of its atom
// beats whenever it fires (the add's condition is part of the delete's) is
// dropped. One that an add beats in some states only moves to new laws, right
// after its own, for the rest of its condition: its condition conjoined with
// the negation of the condition of each add of its atom, in DNF, without the
// terms that hold a literal and its complement. A dynamic law that keeps no
// effect is dropped, except the first one, the action's direct effects.
// never_together(delete condition, add condition), when given, tells of
// conditions that hold in no state a plan can reach at once: such an add
// never meets the delete.
using NeverTogether = std::function<bool(const common::StringList&, const common::StringList&)>;
void let_adds_win(common::PropositionList& laws, const NeverTogether& never_together = {});

}  // namespace pddl
