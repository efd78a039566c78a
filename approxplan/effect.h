// A conditional effect of an action or a static law: when every literal of
// its body holds, every literal of its head holds. m_neg_body keeps the
// complements of the body, so "no body literal is known false" is one
// intersection test.
#pragma once

#include <list>
#include <vector>

#include "define.h"

class Effect {
public:
    Effect() = default;

    void set_head(Literals head);
    // Replaces the body and derives the complements of its literals.
    void set_body(Literals body);

    const Literals* get_head() const { return &m_head; }
    const Literals* get_body() const { return &m_body; }
    const Literals* get_neg_body() const { return &m_neg_body; }

    // The same sets as ascending arrays, for the successor and closure loops.
    const std::vector<Literal>& head_list() const { return m_head_list; }
    const std::vector<Literal>& body_list() const { return m_body_list; }
    const std::vector<Literal>& neg_body_list() const { return m_neg_body_list; }

private:
    Literals m_head;
    Literals m_body;
    Literals m_neg_body;
    std::vector<Literal> m_head_list;
    std::vector<Literal> m_body_list;
    std::vector<Literal> m_neg_body_list;
};

using EffectList = std::list<Effect>;
using ExecList = std::list<Literals>;
using StaticLaws = std::list<Effect>;
