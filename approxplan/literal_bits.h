// Dense literal sets for the hot paths of the approximation planner.
//
// Bit l of the set stands for literal l, so fluent k occupies the adjacent bits
// 2k (positive) and 2k+1 (negative) and complements are one bit swap apart.
// Sets of different word counts are equal, and hash alike, when the longer
// one has only zero words beyond the shorter; that lets the planner's first
// empty state, made before the literals are numbered, meet empty states made
// later.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "common/literal.h"

namespace approx {

using common::Literal;
using common::Literals;

class LiteralBits {
public:
    using Word = std::uint64_t;
    static constexpr unsigned WORD_BITS = 64;

    LiteralBits() = default;
    explicit LiteralBits(std::size_t words) : m_words(words, 0) {}
    // A copy whose words come from resource (a copy made otherwise uses the default one).
    LiteralBits(const LiteralBits& other, std::pmr::memory_resource* resource) : m_words(other.m_words, resource) {}
    LiteralBits(const LiteralBits&) = default;
    LiteralBits(LiteralBits&&) = default;
    LiteralBits& operator=(const LiteralBits&) = default;
    LiteralBits& operator=(LiteralBits&&) = default;

    static std::size_t words_for(std::size_t literal_count)
    {
        return (literal_count + WORD_BITS - 1) / WORD_BITS;
    }

    std::size_t word_count() const { return m_words.size(); }
    Word word(std::size_t i) const { return i < m_words.size() ? m_words[i] : 0; }
    Word& word_ref(std::size_t i) { return m_words[i]; }
    // The words themselves, for loops that know every literal they touch is in range.
    const Word* data() const { return m_words.data(); }
    Word* data() { return m_words.data(); }

    // Makes the set empty with exactly `words` words; keeps the storage.
    void reset(std::size_t words) { m_words.assign(words, 0); }
    // Pads with zero words (the set stays the same) up to `words` words.
    void pad(std::size_t words)
    {
        if (m_words.size() < words)
            m_words.resize(words, 0);
    }

    // Unchecked single-literal access on raw words.
    static bool test(const Word* words, Literal l) { return (words[l / WORD_BITS] >> (l % WORD_BITS)) & 1u; }
    static void set(Word* words, Literal l) { words[l / WORD_BITS] |= Word{1} << (l % WORD_BITS); }

    bool contains(Literal l) const
    {
        const std::size_t i = l / WORD_BITS;
        return i < m_words.size() && ((m_words[i] >> (l % WORD_BITS)) & 1u);
    }

    void insert(Literal l)
    {
        const std::size_t i = l / WORD_BITS;
        if (i >= m_words.size())
            m_words.resize(i + 1, 0);
        m_words[i] |= Word{1} << (l % WORD_BITS);
    }

    template <class Range>
    void insert_all(const Range& ls)
    {
        for (Literal l : ls)
            insert(l);
    }

    template <class Range>
    bool includes(const Range& ls) const
    {
        for (Literal l : ls)
            if (!contains(l))
                return false;
        return true;
    }

    template <class Range>
    bool intersects(const Range& ls) const
    {
        for (Literal l : ls)
            if (contains(l))
                return true;
        return false;
    }

    // Calls f(l) for every literal l in ascending order.
    template <class F>
    void for_each(F&& f) const
    {
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            Word w = m_words[i];
            while (w) {
                const unsigned b = static_cast<unsigned>(std::countr_zero(w));
                f(static_cast<Literal>(i * WORD_BITS + b));
                w &= w - 1;
            }
        }
    }

    Literals to_literals() const
    {
        Literals out;
        for_each([&](Literal l) { out.insert(out.end(), l); });
        return out;
    }

    // The word with every literal replaced by its complement (adjacent bits swapped).
    static Word complements(Word w)
    {
        constexpr Word EVEN = 0x5555555555555555ull;
        return ((w & EVEN) << 1) | ((w >> 1) & EVEN);
    }

    // Equal sets hash alike whatever their word counts.
    std::size_t hash() const
    {
        std::size_t n = m_words.size();
        while (n > 0 && m_words[n - 1] == 0)
            --n;
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (std::size_t i = 0; i < n; ++i) {
            h ^= m_words[i] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        return static_cast<std::size_t>(h ^ (h >> 33));
    }

    bool operator==(const LiteralBits& o) const
    {
        const std::size_t n = std::max(m_words.size(), o.m_words.size());
        for (std::size_t i = 0; i < n; ++i)
            if (word(i) != o.word(i))
                return false;
        return true;
    }

private:
    std::pmr::vector<Word> m_words;
};

}  // namespace approx
