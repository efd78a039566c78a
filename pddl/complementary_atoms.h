// Complementary atoms: pairs of ground atoms of which exactly one holds in
// every reachable state, such as (armed ?b) and (narmed ?b) or (clogged ?t)
// and (nclogged ?t). Conformant PDDL writes the negation of an atom as an
// atom of its own, so that preconditions and goals stay positive; a planner
// that keeps the two as separate fluents loses that they are linked. A belief
// state over n bombs, each armed or not, is then 2^n states; over one fluent
// per bomb, whose value is unknown, it is one.
//
// The pairs are proven syntactically, so every pair found is sound:
//   - initially, exactly one of the two holds in every initial state: one is
//     a fact and the other is false (denied or left to the closed world), or
//     a one-of of the conjunction has exactly the two atoms as alternatives;
//   - every law that causes one of them causes the other's negation along
//     with it, and every law that causes the negation of one causes the
//     other; no static (derived) law concludes either.
// Some pairs that hold go unproven (two "when"s with one condition, say).
#pragma once

#include <map>
#include <string>

#include "pddl/ground_problem.h"

namespace pddl {

// The pairs of problem, each as (dropped atom -> kept atom): the dropped one
// is the negation of the kept one in every reachable state. The kept atom is
// the smaller name; no atom is in two pairs.
std::map<std::string, std::string> complementary_atoms(const GroundProblem& problem);

}  // namespace pddl
