// Records of a parsed PDDL domain: action and derived-rule structures, the
// requirement set and the domain body. Plain values; the formula and
// parameter-list pointers are shared by copies and never freed.
#pragma once

#include <list>

#include "define.h"
#include "formula.h"

// One action (kind 1) or one derived-predicate rule (kind 0).
class Structure {
public:
    int m_kind = 1;
    std::string m_name;
    TermList* m_params = nullptr;
    // Action: precondition (null when absent). Derived rule: the head atom node.
    Formula* m_precondition = nullptr;
    // Action: effect (null when absent). Derived rule: the body.
    Formula* m_effect = nullptr;
};

using StructureList = std::list<Structure>;

// The requirement keys of a domain.
class Requirements {
public:
    StringList m_keys;  // as written, with the leading ":"
    bool m_has_strips = false;
    bool m_has_adl = false;
    bool m_has_equality = false;
    bool m_has_typing = false;
    bool m_has_negative_preconditions = false;
    bool m_has_disjunctive_preconditions = false;
    bool m_has_conditional_effects = false;
    bool m_has_derived_predicates = false;
    bool m_has_constraints = false;

    // Set union of the keys and or of the flags.
    void merge(const Requirements& other);
};

// The body of a domain definition.
class pDomain {
public:
    AtomList m_predicates;
    TermList m_constants;
    Requirements m_requirements;
    TypeList m_types;
    StructureList m_action_defs;
    StructureList m_derived_defs;
};
