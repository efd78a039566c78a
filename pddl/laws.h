// Laws in string form, as grounding writes them into the ground problem:
// the two things every reader of the laws does, choosing by the kind of a
// law and dropping a law whose head holds a literal and its complement.
#pragma once

#include "common/literal.h"
#include "common/proposition.h"

namespace pddl {

// Whether the head (effect) of a law holds some literal and its complement.
// Such a law says nothing that can happen; both planners drop it.
bool contradictory_head(const common::Proposition& law);

// Calls the one handler that matches the kind of the law, with the law.
template <class OnStatic, class OnDynamic, class OnExecutability, class OnImpossibility>
void visit_law(const common::Proposition& law, OnStatic&& on_static, OnDynamic&& on_dynamic,
               OnExecutability&& on_executability, OnImpossibility&& on_impossibility)
{
    switch (law.n_type) {
    case common::STATIC:
        on_static(law);
        break;
    case common::DYNAMIC:
        on_dynamic(law);
        break;
    case common::EXECUTABILITY:
        on_executability(law);
        break;
    case common::IMPOSSIBILITY:
        on_impossibility(law);
        break;
    }
}

}  // namespace pddl
