// Disjunctive normal form of ground formulas: a set of terms, each a set of
// literal names (the ground atom name, "-" in front when negated). Only
// and/or chains and atoms contribute; an equality atom and every other kind
// of node give the empty DNF, which is neutral in conjunctions and
// disjunctions alike.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/proposition.h"
#include "pddl/formula.h"

namespace pddl {

// The DNF of f (empty for null). With split_oneof a one-of becomes the
// disjunction of its alternatives, each conjoined with the negation of every
// other one; without it a one-of gives the empty DNF.
//
// With true_absorbs, the reading of the initial formula and the goal, a
// disjunction with an operand that always holds (a true equality, an empty
// conjunction, or a conjunction of such) always holds too: its DNF is the
// empty one, which constrains nothing, rather than the other operands'.
common::StringList2 convertf_to_dnf(const Formula* f, bool split_oneof = false, bool true_absorbs = false);

// The DNF of a ground formula under the standard reading, where no term is
// false and one empty term is true: an equality holds or not by its
// arguments; an empty or (and a missing operand of an or) is false, an empty
// and true, as is a null formula; a quantifier left with no qualifying object
// is true for forall and false for exists. Terms that hold a literal and its
// complement are dropped, being false. With split_oneof a one-of means
// exactly one of its alternatives; without it a one-of is true.
// A conjunction whose operands' terms pair up to more than MAX_DNF_PRODUCTS
// throws DnfTooLarge: a condition that multiplies out (a derived predicate's
// definition under quantifiers, say) ends the run as a limit, not by
// exhausting memory.
common::StringList2 standard_dnf(const Formula* f, bool split_oneof = false);
inline constexpr std::size_t MAX_DNF_PRODUCTS = 1'000'000;
struct DnfTooLarge : std::runtime_error {
    DnfTooLarge()
        : std::runtime_error("a condition whose DNF has more than " + std::to_string(MAX_DNF_PRODUCTS) + " terms")
    {
    }
};
// The initial formula's states under the standard reading, as standard_dnf
// with one-ofs split, and the closed world within each top-level one-of: an
// atom that no other statement of the top-level conjunction mentions is false
// unless the alternative that holds mentions it.
common::StringList2 standard_initial_dnf(const Formula* init);
// The conjunction of two such DNFs, without the products that hold a literal
// and its complement.
common::StringList2 standard_conjunction(common::StringList2 a, common::StringList2 b);

common::StringList2 dnf_conjunction(common::StringList2 a, common::StringList2 b);
common::StringList2 dnf_disjunction(common::StringList2 a, common::StringList2 b);

// The alternatives of a one-of node, in order. An "unknown" is a one-of over
// its formulas followed by their negation; it has exactly two alternatives,
// the disjunction of the formulas and its negation.
std::vector<const Formula*> oneof_alternatives(const Formula* oneof);

}  // namespace pddl
