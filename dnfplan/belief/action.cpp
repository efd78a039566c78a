#include "dnfplan/belief/action.h"

#include <algorithm>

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
    if (m_execs.empty())
        return true;
    for (const LiteralList& condition : m_execs)
        if (s->includes(condition))
            return true;
    if (!m_by_cases || m_execs.size() < 2)
        return false;
    LiteralList assumed;
    int budget = 1 << 16;
    return covered(s, assumed, budget);
}

bool Action::covered(const State* s, LiteralList& assumed, int& budget) const
{
    // Out of cases: not known executable, the reading without cases.
    if (--budget < 0)
        return false;
    auto known = [&](Literal l) {
        return s->holds(l) || std::find(assumed.begin(), assumed.end(), l) != assumed.end();
    };
    Literal open = 0;
    bool found = false;
    for (const LiteralList& condition : m_execs) {
        bool refuted = false, satisfied = true;
        Literal first_open = 0;
        bool has_open = false;
        for (Literal l : condition) {
            if (known(complement(l))) {
                refuted = true;
                break;
            }
            if (!known(l)) {
                satisfied = false;
                if (!has_open) {
                    first_open = l;
                    has_open = true;
                }
            }
        }
        if (refuted)
            continue;
        if (satisfied)
            return true;
        if (!found) {
            open = first_open;
            found = true;
        }
    }
    if (!found)
        return false;  // every condition fails in some completion
    // Both cases of the first open literal of the first condition that may hold.
    for (Literal l : {open, complement(open)}) {
        assumed.push_back(l);
        const bool holds = covered(s, assumed, budget);
        assumed.pop_back();
        if (!holds)
            return false;
    }
    return true;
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
