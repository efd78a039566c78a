// A conditional effect of an action or a static law: when every literal of
// its body holds, every literal of its head holds. The literals are kept as
// ascending arrays for the successor and closure loops, with the complements
// of the body beside them, so that "no body literal is known false" is one
// intersection test.
#pragma once

#include <list>
#include <vector>

#include "common/literal.h"

namespace approx {

using common::Literal;
using common::Literals;

class Effect {
public:
    Effect(const Literals& head, const Literals& body);

    const std::vector<Literal>& head_list() const { return m_head_list; }
    const std::vector<Literal>& body_list() const { return m_body_list; }
    const std::vector<Literal>& neg_body_list() const { return m_neg_body_list; }

private:
    std::vector<Literal> m_head_list;
    std::vector<Literal> m_body_list;
    std::vector<Literal> m_neg_body_list;
};

using EffectList = std::list<Effect>;
using StaticLaws = std::list<Effect>;

}  // namespace approx
