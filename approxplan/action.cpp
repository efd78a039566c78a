#include "action.h"

#include "state.h"

void Effect::set_body(Literals body)
{
    m_body = std::move(body);
    m_neg_body.clear();
    for (Literal l : m_body)
        m_neg_body.insert(complement(l));
}

void Action::add_effect(Literals head, Literals body)
{
    Effect e;
    e.set_head(std::move(head));
    e.set_body(std::move(body));
    m_effects.push_back(std::move(e));
}

bool Action::is_executable(const State* s) const
{
    for (const Literals& imposs : m_imposs) {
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
    if (m_execs.empty())
        return true;
    for (const Literals& exec : m_execs)
        if (s->includes(&exec))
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
