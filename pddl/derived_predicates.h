// Derived predicates compiled away, as PDDL reads them: in every state a
// derived atom holds exactly when a rule of its predicate derives it from the
// state's other atoms. For rules that do not depend on themselves that is
// their definition, so each derived atom of a condition (an action's
// precondition, the condition of a conditional effect, the goal) is replaced
// by the disjunction of its rules' bodies, the head's parameters bound to the
// atom's arguments; a negated derived atom becomes the negation of that
// disjunction, and derived atoms within bodies are replaced in turn.
//
// Each body's own variables (the quantified ones, and those outside the head,
// which are existential) get fresh names, so that no argument is captured; a
// fresh name is "?v-N" for a variable ?v and is used nowhere else in the
// input. The result is a formula the user could have written in place: the
// same node shapes as the parser builds, an atom negated in its node. Where a
// rule matches only some arguments (a constant in its head, a variable
// repeated in it, a head type narrower than the argument's type) its body is
// guarded by equalities, and a derived atom no rule matches is an empty (or);
// both are read as the standard reading (pddl/reading.h) reads them.
#pragma once

#include <string>

#include "pddl/reader.h"

namespace pddl {

// Compiles the derived rules of the freshly parsed records away: to run
// before any normalisation or grounding of them, and after the requirements
// are settled (types are compared as grounding compares them). Afterwards the
// reader holds no derived rule; the derived predicates stay declared, never
// true and never used. Returns false, with the reason in `reason` and the
// reader as it was, when the rules cannot be compiled away: predicates defined
// recursively, a rule whose head is negated or is an equality, or a derived
// predicate in an effect or in the initial state.
bool compile_derived_predicates(Reader& reader, std::string& reason);

}  // namespace pddl
