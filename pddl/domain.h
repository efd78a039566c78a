// Records of a parsed PDDL domain: action and derived-rule structures, the
// requirements that change how the domain is read, and the domain body.
// Plain values; their formulas live in the reader's pool.
#pragma once

#include <list>
#include <string>

#include "pddl/formula.h"

namespace pddl {

// One action (kind 1) or one derived-predicate rule (kind 0).
class Structure {
public:
    int m_kind = 1;
    std::string m_name;
    // The parameters; grounding binds each in turn (m_value is the object).
    TermList m_params;
    // Action: precondition (null when absent). Derived rule: the head atom node.
    Formula* m_precondition = nullptr;
    // Action: effect (null when absent). Derived rule: the body.
    Formula* m_effect = nullptr;
};

using StructureList = std::list<Structure>;

// The requirement keys that matter to the readers of a domain.
class Requirements {
public:
    bool m_has_adl = false;
    bool m_has_typing = false;
    bool m_has_constraints = false;

    // The keys of both sets.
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

}  // namespace pddl
