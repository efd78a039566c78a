// The successors of one state under an action with non-deterministic
// effects, as the combinations of the outcomes of its one-ofs.
//
// For a state, each outcome of each one-of contributes the literals it
// causes (its effects whose bodies hold) and those it may cause (whose
// bodies are not known false), as the deterministic effects do. Outcomes
// whose contributions coincide in the state are one; a one-of left with one
// contribution (it does not fire, or all its outcomes agree) joins the
// deterministic effects. Exact, each remaining one-of branches: there is one
// combination per choice of a distinct contribution of each. Otherwise they
// are merged soundly into one combination: a literal is caused when every
// outcome causes it, and may be caused when some outcome may.
//
// Scratch space reused from state to state; the planner owns one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "approxplan/action.h"
#include "approxplan/literal_bits.h"

namespace approx {

class OutcomeProduct {
public:
    using Word = LiteralBits::Word;

    // Computes the contributions of a's effects in the state old (words
    // words) and starts at the first combination.
    void prepare(const Word* old, const Action& a, std::size_t words, bool exact);
    // The literals caused and those possibly caused under the current
    // combination: the deterministic effects' and the chosen outcomes'.
    void fill(LiteralBits& next, LiteralBits& possible) const;
    // Moves to the next combination; false after the last.
    bool advance();
    // The number of combinations.
    std::size_t combinations() const;

private:
    // Merges the contributions of one one-of, from m_contributions[start] on,
    // into the base and drops them from m_contributions.
    void merge_into_base(std::size_t start);

    std::size_t m_words = 0;
    LiteralBits m_base_next;
    LiteralBits m_base_possible;
    // Per branching one-of, per distinct contribution: the caused words, then
    // the possibly caused words (2 * m_words words each).
    std::vector<Word> m_contributions;
    std::vector<std::size_t> m_branch_start;  // offsets into m_contributions, then its size
    std::vector<std::size_t> m_choice;        // the chosen contribution of each branching one-of
};

}  // namespace approx
