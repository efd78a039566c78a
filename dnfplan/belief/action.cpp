/*
 * Tests executability against what a state knows: impossibility conditions first, then the
 * alternatives that allow the action. The belief-state overload applies this test to the members
 * and stops at the first that fails.
 */
#include "dnfplan/belief/action.h"

#include "dnfplan/belief/state.h"

namespace dnf {

bool Action::is_executable(const State* s) const
{
    for (const LiteralList& condition : m_imposs) {
        if (condition.empty())
            return false;
        // Ruled out when some literal of the condition is known false.
        bool ruled_out = false;
        for (Literal l : condition) {
            if (s->holds(complement(l))) {
                ruled_out = true;
                break;
            }
        }
        if (!ruled_out)
            return false;  // the condition may hold
    }
    // No executability condition means no demand, not a refusal.
    if (m_execs.empty())
        return true;
    for (const LiteralList& condition : m_execs)
        if (s->includes(condition))
            return true;
    return false;
}

bool Action::is_executable(const CState* cs) const
{
    // A belief state without members passes.
    for (const State* s : *cs->get_states())
        if (!is_executable(s))
            return false;
    return true;
}

}  // namespace dnf
