#include "action.h"

#include "state.h"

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

void Action::add_exec(Literals condition)
{
    m_exec_lists.emplace_back(condition.begin(), condition.end());
    m_execs.push_back(std::move(condition));
}

void Action::add_imposs(Literals condition)
{
    m_imposs_lists.emplace_back(condition.begin(), condition.end());
    m_imposs.push_back(std::move(condition));
}

void Action::add_effect(Literals head, Literals body)
{
    EffectSpan span;
    span.body = static_cast<std::uint32_t>(m_effect_literals.size());
    m_effect_literals.insert(m_effect_literals.end(), body.begin(), body.end());
    span.head = static_cast<std::uint32_t>(m_effect_literals.size());
    m_effect_literals.insert(m_effect_literals.end(), head.begin(), head.end());
    span.end = static_cast<std::uint32_t>(m_effect_literals.size());
    m_effect_spans.push_back(span);

    Effect e;
    e.set_head(std::move(head));
    e.set_body(std::move(body));
    m_effects.push_back(std::move(e));
}

bool Action::is_executable(const State* s) const
{
    for (const std::vector<Literal>& imposs : m_imposs_lists) {
        // The condition must be known not to hold: one of its literals is false in s.
        if (imposs.empty())
            return false;
        bool refuted = false;
        for (Literal l : imposs) {
            if (s->holds(complement(l))) {
                refuted = true;
                break;
            }
        }
        if (!refuted)
            return false;
    }
    if (m_exec_lists.empty())
        return true;
    const LiteralBits& literals = *s->get_literals();
    for (const std::vector<Literal>& exec : m_exec_lists)
        if (literals.includes(exec))
            return true;
    return false;
}

bool Action::is_executable(const CState* cs) const
{
    for (const State* s : *cs->get_states())
        if (!is_executable(s))
            return false;
    return true;
}
