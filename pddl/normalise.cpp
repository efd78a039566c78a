/*
 * Rewrites quantified formula trees in place. formula_flattening turns each quantifier into the
 * head of a chain of bound copies of its body, one for each object whose type qualifies, and
 * drop_empty_quantifiers then empties the quantifiers that got no instance. The second must run
 * after the first, because it would also erase a quantifier that is merely still unexpanded.
 */
#include "pddl/normalise.h"

#include <iterator>

#include "pddl/walk.h"

namespace pddl {

// Matching goes by m_name and only m_value and m_is_const change, so one template can be bound to
// object after object.
void QuantifierExpansion::qterm_grounding(Formula* f, const Term& var, const Term& obj)
{
    walk(f, [&](Formula* n) {
        if (n->m_type == OP_ATOM) {
            for (Term& t : n->m_args) {
                if (t.m_name == var.m_name) {
                    t.m_value = obj.m_name;
                    t.m_is_const = true;
                }
            }
        }
        return Step::DESCEND;
    });
}

Formula* QuantifierExpansion::flattening(Formula* tail, Formula* tmpl, const Term& var, const Term& obj,
                                         OperatorType op) const
{
    qterm_grounding(tmpl, var, obj);
    Formula* instance = copy_formula(tmpl, m_pool);
    // True for the first instance only, since the node's type is then op. Objects a and b give
    // and(Fa, null), then and(Fa, and(Fb, null)).
    if (tail->m_type == OP_FORALL || tail->m_type == OP_EXIST) {
        // The quantifier node itself becomes the first link.
        tail->m_type = op;
        tail->m_vars.clear();
        tail->m_left = instance;
        tail->m_right = nullptr;
        return tail;
    }
    tail->m_right = m_pool.make(op, TermList(), instance, nullptr);
    return tail->m_right;
}

void QuantifierExpansion::formula_flattening(Formula* f) const
{
    // A node is expanded when entered; the walk then goes on into the
    // instances, which may hold quantifiers in turn.
    walk(f, [&](Formula* n) {
        if ((n->m_type != OP_FORALL && n->m_type != OP_EXIST) || n->m_vars.empty())
            return Step::DESCEND;
        if (n->m_vars.size() > 1) {
            // (q (?x ?y ...) F) is (q (?x) (q (?y ...) F)).
            TermList rest;
            rest.splice(rest.end(), n->m_vars, std::next(n->m_vars.begin()), n->m_vars.end());
            n->m_left = m_pool.make(n->m_type, std::move(rest), n->m_left, nullptr);
        }
        const OperatorType op = n->m_type == OP_FORALL ? OP_AND : OP_OR;
        const Term var = n->m_vars.front();
        // The first instance overwrites n->m_left, so the body is copied beforehand; no finished
        // node points into scratch, which may die here.
        FormulaPool scratch;
        Formula* tmpl = copy_formula(n->m_left, scratch);
        Formula* tail = n;
        for (const Term* obj : m_objects)
            if (m_types.type_qualifies(*obj, var))
                tail = flattening(tail, tmpl, var, *obj, op);
        return Step::DESCEND;
    });
}

void drop_empty_quantifiers(Formula* f)
{
    walk(f, [](Formula* n) {
        if (n->m_type != OP_FORALL && n->m_type != OP_EXIST)
            return Step::DESCEND;
        n->m_type = n->m_type == OP_FORALL ? OP_AND : OP_OR;
        n->m_vars.clear();
        n->m_left = nullptr;
        n->m_right = nullptr;
        return Step::SKIP;
    });
}

}  // namespace pddl
