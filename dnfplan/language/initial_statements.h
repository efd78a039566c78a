// The initial formula as its statements: the operands of its top-level
// conjunction, each in disjunctive normal form. The initial states are the
// complete states that satisfy one term of every statement; a fluent that no
// statement mentions takes either value.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/language/node.h"

#include <cstddef>
#include <vector>

namespace dnf {

// The terms of one statement: each ascending, none contradictory, no two equal.
using StatementTerms = std::vector<LiteralList>;

// The statements below init (the operands of its top-level conjunction), in
// order; none when the formula is empty.
std::vector<const Node*> statement_roots(const Node* init);

// The terms of the statements below init, in order. A statement with more
// than max_terms terms is left out, and the result is then false. A statement
// without a consistent term ends the run as an inconsistent initial formula.
bool initial_statements(const Domain& domain, const Node* init, std::size_t max_terms,
                        std::vector<StatementTerms>& statements);

}  // namespace dnf
