/*
 * Folds one requirement set into another; merging only adds, so the order of merges does not
 * matter and repeating one changes nothing.
 */
#include "domain.h"

void Requirements::merge(const Requirements& other)
{
    m_keys.insert(other.m_keys.begin(), other.m_keys.end());
    // Each flag is combined on its own: inserting a key above does not set the flag that belongs
    // to it.
    m_has_strips = m_has_strips || other.m_has_strips;
    m_has_adl = m_has_adl || other.m_has_adl;
    m_has_equality = m_has_equality || other.m_has_equality;
    m_has_typing = m_has_typing || other.m_has_typing;
    m_has_negative_preconditions = m_has_negative_preconditions || other.m_has_negative_preconditions;
    m_has_disjunctive_preconditions =
        m_has_disjunctive_preconditions || other.m_has_disjunctive_preconditions;
    m_has_conditional_effects = m_has_conditional_effects || other.m_has_conditional_effects;
    m_has_derived_predicates = m_has_derived_predicates || other.m_has_derived_predicates;
    m_has_constraints = m_has_constraints || other.m_has_constraints;
}
