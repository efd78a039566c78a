/*
 * Copies the head and body of an effect into arrays and derives the complements of the body.
 */
#include "approxplan/effect.h"

namespace approx {

Effect::Effect(const Literals& head, const Literals& body)
    : m_head_list(head.begin(), head.end()), m_body_list(body.begin(), body.end())
{
    // Complementing may disturb the ascending order, so the literals pass through a set that
    // restores it.
    Literals neg_body;
    for (Literal l : body)
        neg_body.insert(common::complement(l));
    m_neg_body_list.assign(neg_body.begin(), neg_body.end());
}

}  // namespace approx
