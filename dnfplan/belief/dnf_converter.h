// The disjunctive normal form of the initial formula: one term (a conjunction
// of literals, as a bit set) per partial initial state.
//
// The conversion multiplies conjunctions out, drops inconsistent products,
// absorbs terms that imply others where that is cheap, recognises the
// simplest tautologies, and runs under a processor-time budget, since a DNF
// can be exponentially larger than its formula (hence the two size estimates
// printed before it starts). A successful conversion gives a list sorted in
// bit-set order, without duplicates; the empty list imposes no constraint.
// The domain is not owned; it numbers the literal names.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/belief/literals.h"
#include "dnfplan/language/node.h"

#include <cstdint>
#include <ctime>
#include <vector>

namespace dnf {

// The terms of a DNF.
using Terms = std::vector<Bitset>;

class DnfConverter {
public:
    explicit DnfConverter(const Domain* domain) : m_domain(domain) {}

    // Converts the tree below root into f. False when the formula is
    // inconsistent or the time budget ran out; an undeclared literal ends
    // the process.
    bool DNF(const Node* root, Terms& f);

    // Size estimates of the DNF and of the CNF of a formula: a literal counts
    // 1; "|" adds (DNF) or multiplies (CNF) its operands' costs, "&" the
    // other way round. Unsigned 64-bit arithmetic, wrapping.
    static std::int64_t DNF_cost(const Node* root);
    static std::int64_t CNF_cost(const Node* root);

private:
    // The walk over the formula that does the conversion.
    class Visitor;

    // True once the budget is spent (and from then on).
    bool timeout();

    const Domain* m_domain;
    // The processor-time budget: seconds from m_t_start, sampled every few calls.
    double m_time_limit = 10000.0;
    std::clock_t m_t_start = 0;
    bool m_giveup = false;
    unsigned m_timeout_calls = 0;
};

}  // namespace dnf
