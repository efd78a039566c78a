/*
 * Stores the laws of a ground action and decides whether it can be executed in a partial state or
 * in a whole belief state. Each condition is kept twice, as a set for the getters and as a list
 * that is_executable scans.
 */
#include "action.h"

#include "state.h"

void Action::add_effect(Literals head, Literals body)
{
    Effect e;
    e.set_head(std::move(head));
    e.set_body(std::move(body));
    m_effects.push_back(std::move(e));
}

void Action::add_exec(Literals condition)
{
    // The list must be copied first, because the move below leaves the condition unspecified.
    m_exec_lists.emplace_back(condition.begin(), condition.end());
    m_execs.push_back(std::move(condition));
}

void Action::add_imposs(Literals condition)
{
    m_imposs_lists.emplace_back(condition.begin(), condition.end());
    m_imposs.push_back(std::move(condition));
}

bool Action::is_executable(const State* s) const
{
    for (const LiteralList& condition : m_imposs_lists) {
        // A condition without literals holds everywhere, so the action can never be executed.
        if (condition.empty())
            return false;
        // Ruled out when some literal of the condition is known false, i.e.
        // the state meets negate(condition); tested without building that set.
        bool ruled_out = false;
        for (Literal l : condition) {
            // An unknown literal rules nothing out; only a known complement does.
            if (s->holds(complement(l))) {
                ruled_out = true;
                break;
            }
        }
        if (!ruled_out)
            return false;  // the condition may hold
    }
    if (m_exec_lists.empty())
        return true;
    for (const LiteralList& condition : m_exec_lists)
        if (s->includes(condition))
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
