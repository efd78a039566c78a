/*
 * Clears the old complements before deriving new ones, so none from an earlier body remain.
 */
#include "effect.h"

void Effect::set_body(Literals body)
{
    m_body = std::move(body);
    m_neg_body.clear();
    for (Literal l : m_body)
        m_neg_body.insert(complement(l));
}
