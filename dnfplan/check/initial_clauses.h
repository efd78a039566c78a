// The initial formula as clauses for a SAT solver.
//
// The formula is split into its statements (the operands of its top-level
// conjunction, as initial_statements.h splits it), and each statement is
// encoded from its tree, without expanding it into DNF: every "&" and "|"
// gets a variable that implies its operands' conjunction or disjunction
// (one direction is enough, since nothing below a statement is negated), and
// the statement's root is asserted. Every model thus satisfies every
// statement, and every initial state extends to a model. Trees are walked
// by walk(), so deep formulas need no recursion.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/language/node.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace dnf {


// The fluents a statement mentions, ascending, without repeats.
std::vector<std::uint32_t> statement_fluents(const Domain& domain, const Node* root);

// Appends the clauses of one statement to `clauses`, each ended by 0, in
// the solver's literal numbers: `fluent_var(f)` is the variable of fluent
// f, and `next_var` the last variable in use, advanced for every operator.
void statement_clauses(const Domain& domain, const Node* root, const std::function<int(std::uint32_t)>& fluent_var,
                       int& next_var, std::vector<int>& clauses);

}  // namespace dnf
