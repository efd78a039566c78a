/*
 * Joins requirement flags with a logical or: merging can set a flag, never clear one.
 */
#include "pddl/domain.h"

namespace pddl {

void Requirements::merge(const Requirements& other)
{
    m_has_adl = m_has_adl || other.m_has_adl;
    m_has_typing = m_has_typing || other.m_has_typing;
    m_has_constraints = m_has_constraints || other.m_has_constraints;
}

}  // namespace pddl
