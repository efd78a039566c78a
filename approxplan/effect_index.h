// The conditional effects of one action, arranged for the successor
// computation. Effects with an empty body always apply; effects whose body is
// a single literal are indexed by that literal, so that a state visits only
// those whose body holds or is not known false; the others are scanned in full.
// Built once from the action's effects; the order in which effects apply does
// not matter, since their heads are only added to sets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "common/literal.h"
#include "approxplan/effect.h"
#include "approxplan/literal_bits.h"

namespace approx {

class EffectIndex {
public:
    using Word = LiteralBits::Word;

    void build(const EffectList& effects);

    // For every effect: its heads go to next when its body holds in old, and
    // to possible when no literal of its body is known false in old. The
    // three word arrays cover every literal of the effects.
    void apply(const Word* old, Word* next, Word* possible) const;

    // Calls f(body, head) for every effect, as spans of literals; the effects
    // with an empty body come first, as one call with all their heads.
    template <class F>
    void for_each_effect(F&& f) const
    {
        if (!m_unconditional.empty())
            f(std::span<const Literal>(), std::span<const Literal>(m_unconditional));
        for (const std::vector<Span>* spans : {&m_single, &m_general})
            for (const Span& s : *spans)
                f(std::span<const Literal>(m_literals.data() + s.body, s.head - s.body),
                  std::span<const Literal>(m_literals.data() + s.head, s.end - s.head));
    }

private:
    // An effect: body literals m_literals[body, head), head literals [head, end).
    struct Span {
        std::uint32_t body;
        std::uint32_t head;
        std::uint32_t end;
    };
    // The one-literal bodies that fall in one word of a literal set; the
    // first of them has the rank `rank` among all distinct such bodies.
    struct BodyWord {
        std::uint32_t word;
        std::uint32_t rank;
        Word bodies;
    };

    std::vector<Literal> m_literals;
    std::vector<Literal> m_unconditional;  // the heads of the effects with an empty body
    std::vector<Span> m_single;            // one-literal bodies, ascending by body literal
    std::vector<std::uint32_t> m_starts;   // distinct body of rank r: m_single[m_starts[r], m_starts[r + 1])
    std::vector<BodyWord> m_body_words;    // ascending by word
    std::vector<Span> m_general;           // bodies of two literals or more
};

}  // namespace approx
