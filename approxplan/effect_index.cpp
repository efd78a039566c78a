/*
 * Arranges effects by the size of their body and applies them to a state given as words of bits.
 * build packs the literals into one array and makes a lookup from body literal to effects; apply
 * then handles a whole word of one-literal bodies at once and scans longer bodies one by one. Both
 * results are only added to, so the caller decides what next and possible start with.
 */
#include "approxplan/effect_index.h"

#include <algorithm>
#include <bit>

namespace approx {

// Must run once, on an empty index: the tables are appended to and not reset.
void EffectIndex::build(const EffectList& effects)
{
    auto add = [&](std::vector<Span>& to, const Effect& e) {
        Span s;
        s.body = static_cast<std::uint32_t>(m_literals.size());
        m_literals.insert(m_literals.end(), e.body_list().begin(), e.body_list().end());
        s.head = static_cast<std::uint32_t>(m_literals.size());
        m_literals.insert(m_literals.end(), e.head_list().begin(), e.head_list().end());
        s.end = static_cast<std::uint32_t>(m_literals.size());
        to.push_back(s);
    };
    for (const Effect& e : effects) {
        const std::size_t body = e.body_list().size();
        if (body == 0)
            m_unconditional.insert(m_unconditional.end(), e.head_list().begin(), e.head_list().end());
        else
            add(body == 1 ? m_single : m_general, e);
    }
    // Sorting brings effects with the same body literal together, so one range of m_single can
    // stand for each distinct body.
    std::stable_sort(m_single.begin(), m_single.end(),
                     [&](const Span& a, const Span& b) { return m_literals[a.body] < m_literals[b.body]; });

    // Bodies 3, 3 and 5 give the starts 0 and 2, and the closing entry 3 is added after the loop.
    for (std::uint32_t k = 0; k < m_single.size(); ++k) {
        const Literal b = m_literals[m_single[k].body];
        if (k > 0 && m_literals[m_single[k - 1].body] == b)
            continue;
        const std::uint32_t word = b / LiteralBits::WORD_BITS;
        if (m_body_words.empty() || m_body_words.back().word != word)
            m_body_words.push_back({word, static_cast<std::uint32_t>(m_starts.size()), 0});
        m_body_words.back().bodies |= Word{1} << (b % LiteralBits::WORD_BITS);
        m_starts.push_back(k);
    }
    // The closing entry lets the last body find its end at m_starts[rank + 1] like the others.
    m_starts.push_back(static_cast<std::uint32_t>(m_single.size()));
}

void EffectIndex::apply(const Word* old, Word* next, Word* possible) const
{
    for (Literal h : m_unconditional) {
        LiteralBits::set(next, h);
        LiteralBits::set(possible, h);
    }

    for (const BodyWord& w : m_body_words) {
        const Word o = old[w.word];
        const Word fires = w.bodies & o;
        // A body may hold unless its complement is in old. A literal and its complement lie in the
        // same word, so one word of old answers this for all its bodies.
        const Word may = w.bodies & ~LiteralBits::complements(o);
        Word visit = fires | may;
        while (visit != 0) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(visit));
            // Clears the lowest set bit, the one just taken.
            visit &= visit - 1;
            const Word below = (Word{1} << bit) - 1;
            // The rank counts the distinct bodies before this one. With bodies 3 and 5 in the
            // first word, bit 5 has one body below it, so its rank is 1 and its effects are
            // m_single[2, 3).
            const std::uint32_t rank = w.rank + static_cast<std::uint32_t>(std::popcount(w.bodies & below));
            const bool f = (fires >> bit) & 1u;
            const bool m = (may >> bit) & 1u;
            for (std::uint32_t k = m_starts[rank]; k < m_starts[rank + 1]; ++k) {
                const Span& s = m_single[k];
                for (std::uint32_t i = s.head; i < s.end; ++i) {
                    if (f)
                        LiteralBits::set(next, m_literals[i]);
                    if (m)
                        LiteralBits::set(possible, m_literals[i]);
                }
            }
        }
    }

    for (const Span& s : m_general) {
        bool fires = true;
        bool may = true;
        // The scan ends early once the body is known neither to hold nor to remain possible.
        for (std::uint32_t k = s.body; k < s.head && (fires || may); ++k) {
            fires = fires && LiteralBits::test(old, m_literals[k]);
            may = may && !LiteralBits::test(old, common::complement(m_literals[k]));
        }
        if (fires)
            for (std::uint32_t k = s.head; k < s.end; ++k)
                LiteralBits::set(next, m_literals[k]);
        if (may)
            for (std::uint32_t k = s.head; k < s.end; ++k)
                LiteralBits::set(possible, m_literals[k]);
    }
}

}  // namespace approx
