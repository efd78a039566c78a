// Grounding: names every ground fluent and instantiates every derived rule
// and action over the objects, handing each complete binding to
// add_proposition; then has the goal and initial formulas converted.
#include <ostream>
#include <vector>

#include "globals.h"
#include "planner.h"

namespace {

bool is_object_parent(const std::string& parent) { return parent == "OBJECT"; }

}  // namespace

int Planner::grounding()
{
    // Must come first: the later steps test objects with type_qualifies, which reads the typing
    // flag and ancestor table set here, and they loop over the object list that this call
    // completes with the constants.
    prepare_grounding();
    m_reader->m_fluents = predicate_grounding();
    derived_grounding();
    action_grounding();
    m_reader->m_goal = build_goal();
    m_reader->m_init = build_init();
    return 1;
}

void Planner::prepare_grounding()
{
    const Requirements& req = m_reader->m_domain.m_requirements;
    // When this is false, type_qualifies accepts every object for every parameter.
    m_typing = req.m_has_adl || req.m_has_typing;

    // Each declared type with every type it descends from, itself included.
    std::multimap<std::string, std::string> parents;
    // Links to OBJECT and from a type to itself are left out, since type_qualifies accepts a
    // wanted type of object without consulting the ancestors.
    for (const Type& t : m_reader->m_domain.m_types)
        if (t.m_has_parent && !is_object_parent(t.m_parent) && t.m_parent != t.m_name)
            parents.emplace(t.m_name, t.m_parent);
    m_type_ancestors.clear();
    for (const Type& t : m_reader->m_domain.m_types) {
        StringList& anc = m_type_ancestors[t.m_name];
        // Walks upward from the type through all its parents. With truck under vehicle and vehicle
        // under thing, truck gets {truck, vehicle, thing}. A type declared twice adds nothing the
        // second time, because the parents of both declarations were collected beforehand.
        std::vector<std::string> todo{t.m_name};
        while (!todo.empty()) {
            std::string name = std::move(todo.back());
            todo.pop_back();
            if (!anc.insert(name).second)
                continue;  // seen already; also stops on cyclic declarations
            auto range = parents.equal_range(name);
            for (auto it = range.first; it != range.second; ++it)
                todo.push_back(it->second);
        }
    }

    // Constants join the objects so that parameters and quantifiers range over them too. A second
    // call would append them again.
    for (const Term& c : m_reader->m_domain.m_constants)
        m_reader->m_objects.push_back(c);
}

StringList Planner::predicate_grounding()
{
    StringList fluents;
    for (const Atom& pred : m_reader->m_domain.m_predicates) {
        // The names grow by one parameter per round. For on with two untyped parameters and
        // objects a and b, they go from on to on_a, on_b, then on_a_a, on_a_b, on_b_a, on_b_b. A
        // predicate without parameters keeps its bare name; a parameter that no object fits
        // empties the list, so the predicate yields no fluent.
        std::vector<std::string> names{*pred.m_pred};
        for (const Term& param : pred.m_params) {
            std::vector<std::string> longer;
            for (const std::string& n : names)
                for (const Term& obj : m_reader->m_objects)
                    if (type_qualifies(obj, param))
                        longer.push_back(n + "_" + obj.m_name);
            names.swap(longer);
        }
        fluents.insert(names.begin(), names.end());
    }
    return fluents;
}

void Planner::derived_grounding()
{
    for (Structure& s : m_reader->m_domain.m_derived_defs) {
        // Quantifiers are expanded once per rule, before its parameters are bound, so every
        // binding reuses the same expanded tree.
        negation_movein(s.m_precondition);
        formula_flattening(s.m_precondition);
        negation_movein(s.m_effect);
        formula_flattening(s.m_effect);
        parameter_grounding(s, 1);
    }
}

void Planner::action_grounding()
{
    for (Structure& s : m_reader->m_domain.m_action_defs) {
        // An action may lack either formula; parameter_grounding accepts null for both.
        if (s.m_precondition != nullptr) {
            negation_movein(s.m_precondition);
            formula_flattening(s.m_precondition);
        }
        if (s.m_effect != nullptr) {
            negation_movein(s.m_effect);
            formula_flattening(s.m_effect);
        }
        parameter_grounding(s, 1);
    }
}

// Binds the parameter at position depth, counted from 1, to each fitting object in turn and
// recurses for the next. Two untyped parameters over three objects give nine complete bindings.
// All of them are written into the same structure, so its values hold only until the next binding
// overwrites them.
void Planner::parameter_grounding(Structure& s, unsigned depth)
{
    TermList empty;
    TermList& params = s.m_params != nullptr ? *s.m_params : empty;
    if (params.size() < depth) {
        // Every parameter is bound (or there is none): bind the formulas.
        std::map<std::string, std::string> binding;
        for (const Term& p : params)
            binding.emplace(p.m_name, p.m_value);
        // False means an undeclared variable or an equality that rules the binding out; the effect
        // is then left unbound and nothing is added.
        bool bound = s.m_precondition == nullptr || formula_grounding(s.m_precondition, binding);
        if (bound && s.m_effect != nullptr)
            bound = formula_grounding(s.m_effect, binding);
        if (bound)
            add_proposition(s);
        return;
    }
    Term& param = *std::next(params.begin(), depth - 1);
    for (const Term& obj : m_reader->m_objects) {
        if (!type_qualifies(obj, param))
            continue;
        param.m_value = obj.m_name;
        parameter_grounding(s, depth + 1);
    }
}

bool Planner::formula_grounding(Formula* f, const std::map<std::string, std::string>& binding)
{
    // Each node, then its left operand, then its right one; the first atom
    // that fails stops the walk.
    std::vector<Formula*> stack{f};
    while (!stack.empty()) {
        Formula* n = stack.back();
        stack.pop_back();
        if (n->m_type == OP_ATOM && !term_grounding(n, binding))
            return false;
        // The right operand is pushed first so that the left one is popped first.
        if (n->m_right != nullptr)
            stack.push_back(n->m_right);
        if (n->m_left != nullptr)
            stack.push_back(n->m_left);
    }
    return true;
}

bool Planner::term_grounding(Formula* f, const std::map<std::string, std::string>& binding)
{
    for (Term& arg : f->m_args) {
        // Constants already carry their value, as do quantified variables, which qterm_grounding
        // marked constant during the expansion.
        if (arg.m_is_const)
            continue;
        auto it = binding.find(arg.m_name);
        if (it == binding.end()) {
            *message_stream << "\nERROR: undeclared variable " << arg.m_name << std::endl;
            ++m_undeclared_variables;
            return false;
        }
        arg.m_value = it->second;
    }
    if (f->m_pred != nullptr && *f->m_pred == "equal") {
        // Equality filters bindings: (= a b) holds when both name one object.
        bool same = true;
        for (const Term& arg : f->m_args)
            same = same && arg.m_value == f->m_args.front().m_value;
        // With a and b bound to different objects, same is false: a plain equality rejects the
        // binding and a negated one keeps it.
        return same != f->m_negated;
    }
    return true;
}
