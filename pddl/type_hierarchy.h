// The type test of grounding: which objects may be bound to a parameter or a
// quantified variable. With typing off (the domain declares neither :typing
// nor :adl) every object qualifies. With it on, a variable of type object, or
// without a type, takes every object; otherwise an object qualifies when one
// of its own types is one of the types written for the variable or descends
// from one. An object without a type is of type object only.
#pragma once

#include <map>
#include <string>

#include "common/proposition.h"
#include "pddl/domain.h"
#include "pddl/formula.h"

namespace pddl {

// Whether a type name is object, in any letter case.
bool is_object_type(const std::string& name);

class TypeHierarchy {
public:
    explicit TypeHierarchy(const pDomain& domain);

    // Whether object obj may be bound to the parameter or quantified variable var.
    bool type_qualifies(const Term& obj, const Term& var) const;

private:
    bool m_typing;
    std::map<std::string, common::StringList> m_type_ancestors;  // declared type -> itself and its ancestors
};

}  // namespace pddl
