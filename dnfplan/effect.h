// A conditional effect: its head literals become true when every body literal
// holds (an empty body always holds). Static laws use the same record.
#pragma once

#include "define.h"

#include <list>
#include <vector>

// The literals of a set as a flat ascending list, for loops run per state.
using LiteralList = std::vector<Literal>;

class Effect {
public:
    Effect() = default;

    void set_head(Literals head);
    // Replaces the body and derives the complements of its literals.
    void set_body(Literals body);

    const Literals* get_head() const { return &m_head; }
    const Literals* get_body() const { return &m_body; }
    const Literals* get_neg_body() const { return &m_neg_body; }
    const LiteralList& head_list() const { return m_head_list; }
    const LiteralList& body_list() const { return m_body_list; }

private:
    Literals m_head;
    Literals m_body;
    Literals m_neg_body;  // complements of m_body, kept in step by set_body
    LiteralList m_head_list;  // m_head and m_body as lists, kept in step
    LiteralList m_body_list;
};

using StaticLaw = Effect;
using StaticLaws = std::list<Effect>;
using EffectList = std::list<Effect>;
