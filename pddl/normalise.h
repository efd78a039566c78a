// Quantifier expansion: rewrites formulas in place so that every forall and
// exists over the objects of the problem becomes the right-leaning chain of
// its instances, and(I1, and(I2, ... and(In, null))) or the same with or.
// A quantifier over several variables expands as the nested one-variable
// quantifiers it stands for; one without a qualifying object stays as it is.
// The instances are made in the given pool, so they live as long as the
// formulas they join.
#pragma once

#include <vector>

#include "pddl/formula.h"
#include "pddl/type_hierarchy.h"

namespace pddl {

class QuantifierExpansion {
public:
    // objects, types and pool must outlive the expansion.
    QuantifierExpansion(const std::vector<const Term*>& objects, const TypeHierarchy& types, FormulaPool& pool)
        : m_objects(objects), m_types(types), m_pool(pool)
    {
    }

    // Expands every quantifier in the tree of f, instances included.
    void formula_flattening(Formula* f) const;

private:
    // Binds var to obj in the template and appends a copy of it to the
    // expansion whose last link is tail; returns the new last link.
    Formula* flattening(Formula* tail, Formula* tmpl, const Term& var, const Term& obj, OperatorType op) const;
    // Binds var to obj in every atom of the tree of f, marking it bound.
    static void qterm_grounding(Formula* f, const Term& var, const Term& obj);

    const std::vector<const Term*>& m_objects;
    const TypeHierarchy& m_types;
    FormulaPool& m_pool;
};

// Under the standard reading, after the expansion: a quantifier left with no
// qualifying object is a forall over nothing, which holds (in an effect it
// does nothing), or an exists over nothing, which does not. The node becomes
// an and, or an or, without operands, so that no variable of its body is left
// unbound.
void drop_empty_quantifiers(Formula* f);

}  // namespace pddl
