#include "effect.h"

#include <utility>

void Effect::set_head(Literals head)
{
    m_head = std::move(head);
    m_head_list.assign(m_head.begin(), m_head.end());
}

void Effect::set_body(Literals body)
{
    m_body = std::move(body);
    m_neg_body.clear();
    for (Literal l : m_body)
        m_neg_body.insert(complement(l));
    m_body_list.assign(m_body.begin(), m_body.end());
    m_neg_body_list.assign(m_neg_body.begin(), m_neg_body.end());
}
