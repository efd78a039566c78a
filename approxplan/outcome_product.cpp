/*
 * Turns one state and one action into a counter over distinct effect outcomes. A call of prepare
 * lays the fixed part in the base bits and the branching part in one flat array; fill then reads
 * the current choice and advance steps to the next, so prepare must come first. The offsets in
 * m_branch_start cut the array into one run per branching one-of.
 */
#include "approxplan/outcome_product.h"

#include <algorithm>

namespace approx {

void OutcomeProduct::prepare(const Word* old, const Action& a, std::size_t words, bool exact)
{
    m_words = words;
    m_base_next.reset(words);
    m_base_possible.reset(words);
    a.effect_index().apply(old, m_base_next.data(), m_base_possible.data());
    m_contributions.clear();
    m_branch_start.clear();
    const std::size_t size = 2 * words;
    for (const std::vector<EffectIndex>& outcomes : a.nondeterministic_effects()) {
        const std::size_t start = m_contributions.size();
        for (const EffectIndex& outcome : outcomes) {
            const std::size_t at = m_contributions.size();
            m_contributions.resize(at + size, 0);
            // Taken only after the resize, which can move the buffer.
            Word* mine = m_contributions.data() + at;
            outcome.apply(old, mine, mine + words);
            for (std::size_t other = start; other < at; other += size) {
                if (std::equal(mine, mine + size, m_contributions.data() + other)) {
                    m_contributions.resize(at);
                    break;
                }
            }
        }
        // With words = 1 a contribution takes 2 words: three outcomes of which two agree leave 4 >
        // 2, so in exact mode the one-of branches.
        if (exact && m_contributions.size() - start > size)
            m_branch_start.push_back(start);
        else
            merge_into_base(start);
    }
    m_branch_start.push_back(m_contributions.size());
    m_choice.assign(m_branch_start.size() - 1, 0);
}

void OutcomeProduct::merge_into_base(std::size_t start)
{
    // One contribution is simply added; of several, a literal is caused when
    // all cause it and possibly caused when any may cause it.
    const std::size_t size = 2 * m_words;
    for (std::size_t i = 0; i < m_words; ++i) {
        Word caused = ~Word{0};
        Word possible = 0;
        for (std::size_t at = start; at < m_contributions.size(); at += size) {
            caused &= m_contributions[at + i];
            possible |= m_contributions[at + m_words + i];
        }
        m_base_next.word_ref(i) |= caused;
        m_base_possible.word_ref(i) |= possible;
    }
    // The next one-of then starts at this same offset, so only branching runs stay in the array.
    m_contributions.resize(start);
}

void OutcomeProduct::fill(LiteralBits& next, LiteralBits& possible) const
{
    next = m_base_next;
    possible = m_base_possible;
    const std::size_t size = 2 * m_words;
    for (std::size_t b = 0; b < m_choice.size(); ++b) {
        const Word* chosen = m_contributions.data() + m_branch_start[b] + m_choice[b] * size;
        for (std::size_t i = 0; i < m_words; ++i) {
            next.word_ref(i) |= chosen[i];
            possible.word_ref(i) |= chosen[m_words + i];
        }
    }
}

// The last one-of turns fastest: with 2 and 3 contributions the choices run 00, 01, 02, 10, 11,
// 12. After false every choice is back at 0.
bool OutcomeProduct::advance()
{
    const std::size_t size = 2 * m_words;
    for (std::size_t b = m_choice.size(); b-- > 0;) {
        // For size 2 and a run of 6 words, choice 2 passes (3 * 2 <= 6) and choice 3 wraps (8 >
        // 6).
        if ((++m_choice[b] + 1) * size <= m_branch_start[b + 1] - m_branch_start[b])
            return true;
        m_choice[b] = 0;
    }
    return false;
}

std::size_t OutcomeProduct::combinations() const
{
    std::size_t n = 1;
    for (std::size_t b = 0; b + 1 < m_branch_start.size(); ++b)
        n *= (m_branch_start[b + 1] - m_branch_start[b]) / (2 * m_words);
    return n;
}

}  // namespace approx
