// The reachability grounder's lifted schemas: each action and derived rule
// compiled into its atoms over parameters, its relaxed precondition (positive
// atoms only, as a DNF) and its effects, once, before any binding is sought.
#include "pddl/reachability_grounding.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "pddl/walk.h"

namespace pddl {

namespace {

// The position of the first parameter of s named name; the parameter count when none is.
int parameter_of(const Structure& s, const std::string& name)
{
    int k = 0;
    for (const Term& p : s.m_params) {
        if (p.m_name == name)
            break;
        ++k;
    }
    return k;
}

}  // namespace

void ReachabilityGrounder::compile_schema(Structure& s, bool derived)
{
    Schema& schema = m_schemas.emplace_back();
    schema.structure = &s;
    schema.derived = derived;
    schema.params = static_cast<int>(s.m_params.size());

    // Every variable argument names a parameter (the first of its name).
    auto slot = [&](Formula* n) {
        if (n->m_type != OP_ATOM)
            return Step::DESCEND;
        for (Term& arg : n->m_args) {
            if (arg.m_is_const)
                continue;
            const int k = parameter_of(s, arg.m_name);
            if (k == schema.params) {
                m_messages << "\nERROR: undeclared variable " << arg.m_name << std::endl;
                ++m_problem.m_undeclared_variables;
                return Step::STOP;
            }
            schema.slots.emplace_back(&arg, k);
        }
        return Step::DESCEND;
    };
    if (!walk(s.m_precondition, slot) || !walk(s.m_effect, slot)) {
        schema.valid = false;
        return;
    }

    // Every atom is made lifted once, so each binding names all of them.
    auto atoms = [&](const Formula* n) {
        if (n->m_type != OP_ATOM)
            return Step::DESCEND;
        if (!is_equality(n))
            lifted_atom(schema, n);
        return Step::SKIP;
    };
    walk(static_cast<const Formula*>(s.m_precondition), atoms);
    walk(static_cast<const Formula*>(s.m_effect), atoms);
    // An equality filters the bindings only as a conjunct of the whole
    // precondition (of the body, for a rule); elsewhere the laws evaluate it.
    walk(static_cast<const Formula*>(derived ? s.m_effect : s.m_precondition), [&](const Formula* n) {
        if (n->m_type == OP_AND)
            return Step::DESCEND;
        if (n->m_type == OP_ATOM && is_equality(n)) {
            Equality e;
            e.negated = n->m_negated;
            for (const Term& arg : n->m_args)
                e.args.push_back(arg.m_is_const ? object_index(arg.m_value) : -1 - parameter_of(s, arg.m_name));
            schema.equalities.push_back(std::move(e));
        }
        return Step::SKIP;
    });

    if (derived) {
        // The head is the precondition's atom node, the body the effect.
        schema.precondition = s.m_effect != nullptr ? lifted_dnf(schema, s.m_effect) : Dnf{{}};
        const Formula* head = s.m_precondition;
        if (head != nullptr && head->m_type == OP_ATOM && !is_equality(head)) {
            const int a = lifted_atom(schema, head);
            m_pred_derived[schema.atoms[a].pred] = 1;
            (head->m_negated ? schema.direct.dels : schema.direct.adds).push_back(a);
        }
        return;
    }
    schema.precondition = s.m_precondition != nullptr ? lifted_dnf(schema, s.m_precondition) : Dnf{{}};
    collect_effect(schema, s.m_effect, schema.direct, true);
}

int ReachabilityGrounder::lifted_atom(Schema& schema, const Formula* atom)
{
    LiftedAtom lifted;
    lifted.pred = predicate_index(atom->m_pred);
    for (const Term& arg : atom->m_args)
        lifted.args.push_back(arg.m_is_const ? object_index(arg.m_value)
                                             : -1 - parameter_of(*schema.structure, arg.m_name));
    std::vector<int> key = lifted.args;
    key.insert(key.begin(), lifted.pred);
    const auto [found, added] = schema.atom_index.try_emplace(std::move(key), static_cast<int>(schema.atoms.size()));
    if (added)
        schema.atoms.push_back(std::move(lifted));
    return found->second;
}

namespace {

// The terms of a relaxed DNF past which a conjunction holds.
constexpr std::size_t MAX_RELAXED_TERMS = 4096;

// The terms in their order, each kept at its first place only: a repeated
// term is the same join, and conditions that hold in many ways (the negative
// literals of an or, which the relaxation reads as true) would otherwise
// double the terms at every conjunction.
std::vector<std::vector<int>> without_repeats(std::vector<std::vector<int>> terms)
{
    std::set<std::vector<int>> seen;
    std::vector<std::vector<int>> kept;
    kept.reserve(terms.size());
    for (std::vector<int>& term : terms)
        if (seen.insert(term).second)
            kept.push_back(std::move(term));
    return kept;
}

}  // namespace

ReachabilityGrounder::Dnf ReachabilityGrounder::lifted_dnf(Schema& schema, const Formula* f)
{
    // The relaxed DNF: positive atoms only; negative literals, equalities
    // (a binding filter) and what is left of other nodes hold.
    const Dnf truth{{}};
    std::vector<Dnf> values;
    auto enter = [&](const Formula* n) {
        switch (n->m_type) {
        case OP_AND:
        case OP_OR:
        case OP_ONEOF:
            return Step::DESCEND;
        case OP_ATOM:
            if (n->m_negated || is_equality(n))
                values.push_back(truth);
            else
                values.push_back(Dnf{{lifted_atom(schema, n)}});
            return Step::SKIP;
        default:
            values.push_back(truth);
            return Step::SKIP;
        }
    };
    auto leave = [&](const Formula* n) {
        const bool is_and = n->m_type == OP_AND;
        Dnf right = is_and ? truth : Dnf{};
        if (n->m_right != nullptr) {
            right = std::move(values.back());
            values.pop_back();
        }
        Dnf left = is_and ? truth : Dnf{};
        if (n->m_left != nullptr) {
            left = std::move(values.back());
            values.pop_back();
        }
        if (!is_and) {
            // or, and a one-of over-approximated as the or of its alternatives
            left.insert(left.end(), right.begin(), right.end());
            values.push_back(without_repeats(std::move(left)));
            return;
        }
        // A product too large to join is read as true: reachability only
        // needs to over-approximate.
        if (left.size() * right.size() > MAX_RELAXED_TERMS) {
            values.push_back(truth);
            return;
        }
        Dnf product;
        for (const std::vector<int>& a : left) {
            for (const std::vector<int>& b : right) {
                std::vector<int>& term = product.emplace_back(a);
                for (int atom : b)
                    if (std::find(term.begin(), term.end(), atom) == term.end())
                        term.push_back(atom);
            }
        }
        values.push_back(without_repeats(std::move(product)));
    };
    walk(f, enter, NoHook(), leave);
    return values.empty() ? truth : std::move(values.back());
}

void ReachabilityGrounder::collect_effect(Schema& schema, const Formula* f, Effect& effect, bool top)
{
    // The literals that the effect's DNF holds; a "when" at the top level is
    // a conditional effect, one nested in another is ignored, as in Grounder.
    walk(f, [&](const Formula* n) {
        switch (n->m_type) {
        case OP_AND:
        case OP_OR:
            return Step::DESCEND;
        case OP_ATOM:
            if (!is_equality(n))
                (n->m_negated ? effect.dels : effect.adds).push_back(lifted_atom(schema, n));
            return Step::SKIP;
        case OP_WHEN:
            if (top) {
                Effect& when = schema.conditional.emplace_back();
                when.condition = n->m_left != nullptr ? lifted_dnf(schema, n->m_left) : Dnf{{}};
                collect_effect(schema, n->m_right, when, false);
            }
            return Step::SKIP;
        default:
            return Step::SKIP;
        }
    });
}

}  // namespace pddl
