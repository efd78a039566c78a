/*
 * Gathers the effects of an action and decides whether it may run. Plain effects wait in a list
 * until index_effects turns them into the index and empties the list, while non-deterministic
 * outcomes are indexed as they arrive. The test on a belief state asks the single-state test about
 * its members and stops at the first that refuses.
 */
#include "approxplan/action.h"

#include "approxplan/state.h"

namespace approx {

void Action::index_effects()
{
    m_effect_index.build(m_effects);
    m_effects.clear();
}

void Action::add_nondeterministic(const std::vector<EffectList>& outcomes)
{
    // One empty index per outcome is made up front, and the loop fills them by position.
    std::vector<EffectIndex>& indexes = m_nondeterministic.emplace_back(outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        indexes[i].build(outcomes[i]);
}

bool Action::is_executable(const State* s) const
{
    // An empty condition has no literal that could be refuted, so it blocks the action in every
    // state.
    for (const std::vector<Literal>& imposs : m_imposs_lists) {
        // The condition must be known not to hold: one of its literals is false in s.
        if (imposs.empty())
            return false;
        bool refuted = false;
        for (Literal l : imposs) {
            if (s->holds(common::complement(l))) {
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
    // With no member states the loop is skipped and the answer is true.
    for (const State* s : *cs->get_states())
        if (!is_executable(s))
            return false;
    return true;
}

}  // namespace approx
