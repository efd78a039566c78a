// A conditional effect: its head literals become true when every body literal
// holds (an empty body always holds). Static laws use the same record. Both
// literal sets are ascending flat lists: the successor computation walks them
// once per member state.
#pragma once

#include "dnfplan/belief/literals.h"

#include <vector>

namespace dnf {

class Effect {
public:
    Effect(const Literals& head, const Literals& body)
        : m_head(head.begin(), head.end()), m_body(body.begin(), body.end())
    {
    }

    const LiteralList& get_head() const { return m_head; }
    const LiteralList& get_body() const { return m_body; }

private:
    LiteralList m_head;
    LiteralList m_body;
};

using EffectList = std::vector<Effect>;
using StaticLaws = std::vector<Effect>;

}  // namespace dnf
