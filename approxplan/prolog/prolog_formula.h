// Prolog text of parsed PDDL atoms and formulas, for the pddl2pl.pl export.
// Operators and identifiers get the prefix "vek_"; an atom is vek_pred or
// vek_pred(a1, a2), wrapped in neg(...) when negated, with constants as vek_
// names and variables raised, a blank for their "?".
// Each writer appends to out and writes nothing for a null formula.
#pragma once

#include <string>

#include "pddl/formula.h"

namespace approx {

// A precondition or effect: every node as its operator applied to its
// operands, vek_and( L, R); a bound variable list is written as parsed.
void print_pl(const pddl::Formula* f, std::string& out);

// The initial formula: each conjunct of the root conjunction is one fact,
// the facts joined by ").\nvek_initially(". A one-of is the Prolog list of
// its alternatives, a conjunctive alternative a list in turn.
void print_init(const pddl::Formula* f, std::string& out);

// The goal: as the initial formula, the facts joined by ").\nplan_goal(";
// a one-of keeps its or-chain, vek_oneof( vek_or( ...)).
void print_goal(const pddl::Formula* f, std::string& out);

}  // namespace approx
