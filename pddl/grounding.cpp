/*
 * Turns the reader's parsed records into fluent names and string laws. Each structure's formulas
 * are normalised once; a recursion over its parameters then writes one binding at a time into the
 * shared tree, and the laws are read off that tree before the next binding overwrites it. Goal and
 * initial formula follow, and the fluents come last because they are gathered from the rewritten
 * formulas. The reading chosen at construction decides how far negations move, whether equality
 * filters bindings and how empty conditions count.
 */
#include "pddl/grounding.h"

#include <iterator>
#include <string_view>

#include "pddl/dnf.h"
#include "pddl/effect_conflicts.h"
#include "pddl/nondeterministic_effect.h"
#include "pddl/walk.h"

using common::Proposition;
using common::StringList;
using common::StringList2;

namespace pddl {

namespace {

// Merges the terms of a DNF into one set of literals: {{a}, {b, -c}} gives {-c, a, b}, and an
// empty DNF gives an empty set. Effects and rule heads go through here, so their division into
// terms is lost on purpose.
StringList union_of(const StringList2& dnf)
{
    StringList all;
    for (const StringList& term : dnf)
        all.insert(term.begin(), term.end());
    return all;
}

}  // namespace

Grounder::Grounder(Reader& reader, std::ostream& messages, Reading reading)
    : m_reader(reader),
      m_messages(messages),
      m_reading(reading),
      m_types(reader.m_domain),
      m_expansion(m_objects, m_types, reader.pool())
{
    // The order fixed here is the order of the bindings, and an object's position in this vector
    // is its column in the tables of written_arguments. The vector holds addresses of the reader's
    // own terms, which must stay in place while the grounder works.
    for (const Term& o : reader.m_objects)
        m_objects.push_back(&o);
    for (const Term& c : reader.m_domain.m_constants)
        m_objects.push_back(&c);
}

GroundProblem Grounder::grounding()
{
    derived_grounding();
    action_grounding();

    if (m_reading == Reading::STANDARD)
        negation_movein_all(m_reader.m_goal_formula);
    m_expansion.formula_flattening(m_reader.m_goal_formula);
    if (m_reading == Reading::STANDARD)
        drop_empty_quantifiers(m_reader.m_goal_formula);
    m_problem.m_goal = m_reader.m_goal_formula;
    normalise_negations(m_reader.m_init_formula);
    m_expansion.formula_flattening(m_reader.m_init_formula);
    if (m_reading == Reading::STANDARD)
        drop_empty_quantifiers(m_reader.m_init_formula);
    m_problem.m_init = m_reader.m_init_formula;
    // Last, when every formula is normalised and its quantifiers expanded.
    m_problem.m_fluents = predicate_grounding();
    // Moves the member out instead of copying all the laws, which leaves m_problem spent; with the
    // formulas rewritten in place as well, a second call has nothing sound to start from.
    return std::move(m_problem);
}

// Builds the names of a predicate one parameter at a time, extending every name so far by every
// admissible object: with objects a and b, "on" becomes on_a, on_b, then on_a_a, on_a_b, on_b_a,
// on_b_b. A predicate without parameters keeps its bare name, and one parameter that no object
// fits leaves it without fluents.
StringList Grounder::predicate_grounding() const
{
    const WrittenArguments written = m_reading == Reading::STANDARD ? written_arguments() : WrittenArguments();
    StringList fluents;
    for (const Atom& pred : m_reader.m_domain.m_predicates) {
        const auto found = written.find(pred.m_pred);
        // The table is sized by the first declaration of the predicate. A later declaration with
        // another number of parameters must not index it and falls back on the declared types.
        const std::vector<std::vector<char>>* positions =
            found == written.end() || found->second.size() != pred.m_params.size() ? nullptr : &found->second;
        std::vector<std::string> names{*pred.m_pred};
        std::size_t position = 0;
        for (const Term& param : pred.m_params) {
            std::vector<std::string> longer;
            for (const std::string& n : names) {
                for (std::size_t o = 0; o < m_objects.size(); ++o) {
                    const Term* obj = m_objects[o];
                    if (m_types.type_qualifies(*obj, param) || (positions && (*positions)[position][o])) {
                        longer.push_back(n);
                        append_argument(longer.back(), obj->m_name);
                    }
                }
            }
            names.swap(longer);
            ++position;
        }
        fluents.insert(names.begin(), names.end());
    }
    return fluents;
}

// Collects the tables in two steps: each atom marks the objects it may put in its positions, then
// objects sharing a name are given equal marks. It needs the quantifiers expanded already, since
// an expanded variable counts as a constant with a value here.
Grounder::WrittenArguments Grounder::written_arguments() const
{
    // An object that shares its name with an earlier one stands for it.
    std::unordered_map<std::string_view, std::size_t> index;
    for (std::size_t o = 0; o < m_objects.size(); ++o)
        index.try_emplace(m_objects[o]->m_name, o);
    std::unordered_map<const std::string*, std::size_t> arity;
    for (const Atom& pred : m_reader.m_domain.m_predicates)
        arity.try_emplace(pred.m_pred, pred.m_params.size());

    WrittenArguments written;
    // The objects each parameter of the structure being read may be bound to.
    std::vector<std::pair<const std::string*, std::vector<char>>> bindable;
    // Marks the positions of every declared atom in one formula, using the bindable rows of the
    // structure being read. Equality has no fluents, and an atom whose argument count differs from
    // the declaration has no matching columns, so both are passed over.
    auto note = [&](const Formula* f) {
        walk(f, [&](const Formula* n) {
            if (n->m_type != OP_ATOM || is_equality(n))
                return Step::DESCEND;
            const auto declared = arity.find(n->m_pred);
            if (declared == arity.end() || declared->second != n->m_args.size())
                return Step::DESCEND;
            std::vector<std::vector<char>>& positions = written[n->m_pred];
            if (positions.empty())
                positions.assign(declared->second, std::vector<char>(m_objects.size(), 0));
            std::size_t k = 0;
            for (const Term& arg : n->m_args) {
                std::vector<char>& slot = positions[k++];
                if (arg.m_is_const) {
                    if (const auto o = index.find(arg.m_value); o != index.end())
                        slot[o->second] = 1;
                    continue;
                }
                // Stops at the first parameter of that name, the same choice term_grounding makes,
                // so the table and the laws agree when a name is repeated.
                for (const auto& [name, objects] : bindable) {
                    if (*name != arg.m_name)
                        continue;
                    // Adds to the marks of earlier atoms instead of replacing them: rows 1 0 0 and
                    // 0 0 1 leave 1 0 1.
                    for (std::size_t o = 0; o < objects.size(); ++o)
                        slot[o] = slot[o] | objects[o];
                    break;
                }
            }
            return Step::DESCEND;
        });
    };
    for (const StructureList* structures : {&m_reader.m_domain.m_derived_defs, &m_reader.m_domain.m_action_defs}) {
        for (const Structure& s : *structures) {
            bindable.clear();
            for (const Term& p : s.m_params) {
                std::vector<char> objects(m_objects.size(), 0);
                for (std::size_t o = 0; o < m_objects.size(); ++o)
                    objects[o] = m_types.type_qualifies(*m_objects[o], p);
                bindable.emplace_back(&p.m_name, std::move(objects));
            }
            note(s.m_precondition);
            note(s.m_effect);
        }
    }
    // Goal and initial formula stand outside any structure, so the last action's parameters must
    // not bind a variable of the same name there.
    bindable.clear();
    note(m_reader.m_goal_formula);
    note(m_reader.m_init_formula);
    // Each object of a shared name as the first of that name.
    for (auto& [pred, positions] : written)
        for (std::vector<char>& slot : positions)
            for (std::size_t o = 0; o < m_objects.size(); ++o)
                slot[o] = slot[index.at(m_objects[o]->m_name)];
    return written;
}

void Grounder::derived_grounding()
{
    structure_grounding(m_reader.m_domain.m_derived_defs);
}

void Grounder::action_grounding()
{
    structure_grounding(m_reader.m_domain.m_action_defs);
}

// Negations move before the quantifiers are expanded, because moving one past a quantifier swaps
// forall and exists and so changes what has to be expanded. This is done once per structure, as
// its bindings all share the one tree.
void Grounder::structure_grounding(StructureList& structures)
{
    for (Structure& s : structures) {
        normalise_negations(s.m_precondition);
        m_expansion.formula_flattening(s.m_precondition);
        normalise_negations(s.m_effect);
        m_expansion.formula_flattening(s.m_effect);
        if (m_reading == Reading::STANDARD) {
            drop_empty_quantifiers(s.m_precondition);
            drop_empty_quantifiers(s.m_effect);
        }
        parameter_grounding(s, 1);
    }
}

// Depth-first over the parameters: two parameters over objects x and y are visited as x x, x y, y
// x, y y. A parameter with no qualifying object ends the recursion early, and the structure then
// yields no laws.
void Grounder::parameter_grounding(Structure& s, unsigned depth)
{
    if (s.m_params.size() < depth) {
        // Every parameter is bound (or there is none): bind the formulas.
        m_binding.clear();
        for (const Term& p : s.m_params)
            m_binding.emplace_back(&p.m_name, &p.m_value);
        // The effect is bound only if the precondition was, so a binding that fails in the
        // precondition is counted once and produces nothing.
        if (formula_grounding(s.m_precondition) && formula_grounding(s.m_effect))
            add_proposition(s);
        return;
    }
    Term& param = *std::next(s.m_params.begin(), depth - 1);
    for (const Term* obj : m_objects) {
        if (!m_types.type_qualifies(*obj, param))
            continue;
        param.m_value = obj->m_name;
        parameter_grounding(s, depth + 1);
    }
}

bool Grounder::formula_grounding(Formula* f)
{
    // The first atom that fails stops the walk, so it alone is reported.
    return walk(f, [&](Formula* n) {
        if (n->m_type == OP_ATOM && !term_grounding(n))
            return Step::STOP;
        return Step::DESCEND;
    });
}

// Only m_value is written; m_name and m_is_const stay, which is what lets the same atom be bound
// afresh for the next binding.
bool Grounder::term_grounding(Formula* f)
{
    for (Term& arg : f->m_args) {
        if (arg.m_is_const)
            continue;
        const std::string* value = nullptr;
        for (const auto& [name, object] : m_binding) {
            if (*name == arg.m_name) {
                value = object;
                break;
            }
        }
        // Reached anew for each binding, so one undeclared variable in a schema with four bindings
        // can be reported and counted four times.
        if (value == nullptr) {
            m_messages << "\nERROR: undeclared variable " << arg.m_name << std::endl;
            ++m_problem.m_undeclared_variables;
            return false;
        }
        arg.m_value = *value;
    }
    // In the dialect equality filters bindings; the standard reading
    // evaluates it where it stands.
    return m_reading == Reading::STANDARD || !is_equality(f) || equality_holds(f);
}

void Grounder::add_proposition(const Structure& s)
{
    const std::string name = ground_name(s.m_name, s.m_params);

    // Kind 0 keeps its head in m_precondition and its body in m_effect, the reverse of what the
    // member names suggest for a rule. It leaves no GroundAction behind.
    if (s.m_kind == 0) {
        // A derived rule: its body implies its head, one static law per
        // disjunct of the body.
        Proposition law;
        law.n_type = common::STATIC;
        law.act_name = name;
        law.effect = union_of(convertf_to_dnf(s.m_precondition));
        StringList2 body = convertf_to_dnf(s.m_effect);
        // A rule without body literals still needs one law, with an empty precondition; without
        // this the loop would make none and the head would be lost.
        if (body.empty())
            body.insert(StringList());
        for (const StringList& term : body) {
            law.precond = term;
            m_problem.m_propositions.push_back(law);
        }
        return;
    }

    // The action's laws, made apart so that the standard reading can settle
    // its add/delete conflicts.
    common::PropositionList laws;
    if (s.m_precondition != nullptr) {
        const bool standard = m_reading == Reading::STANDARD;
        const StringList2 dnf = standard ? standard_dnf(s.m_precondition) : convertf_to_dnf(s.m_precondition);
        // A standard DNF without terms is false. Leaving here, before anything reaches m_problem,
        // keeps both the laws and the action record out.
        if (standard && dnf.empty())
            return;  // never executable
        // A single empty term is true, so under the standard reading it restricts nothing and no
        // executability law is made.
        if (!standard || dnf != StringList2{StringList()}) {
            for (const StringList& term : dnf) {
                Proposition exec;
                exec.n_type = common::EXECUTABILITY;
                exec.act_name = name;
                exec.precond = term;
                laws.push_back(std::move(exec));
            }
        }
    }

    Proposition direct;
    direct.n_type = common::DYNAMIC;
    direct.act_name = name;
    if (s.m_effect != nullptr)
        direct.effect = union_of(convertf_to_dnf(s.m_effect));
    // Added even when the effect is null or has no literals, so each action that gets this far has
    // at least one dynamic law.
    laws.push_back(std::move(direct));

    if (s.m_effect != nullptr) {
        Proposition conditional;
        conditional.n_type = common::DYNAMIC;
        conditional.act_name = name;
        add_conditional(s.m_effect, &conditional, laws);
    }
    if (m_reading == Reading::STANDARD)
        let_adds_win(laws);

    GroundAction& action = m_problem.m_actions.emplace_back();
    action.m_name = name;
    action.m_schema = s.m_name;
    action.m_objects.reserve(s.m_params.size());
    for (const Term& p : s.m_params)
        action.m_objects.push_back(p.m_value);
    if (s.m_effect != nullptr) {
        std::vector<NondeterministicEffect>& oneofs = m_problem.m_nondeterministic;
        // Entries from this index on belong to the current action. The pointers handed on below
        // are formed only after the vector has finished growing, since growth may move its
        // elements.
        const std::size_t before = oneofs.size();
        add_nondeterministic_effects(s.m_effect, name, oneofs, m_reading);
        if (m_reading == Reading::STANDARD && oneofs.size() > before)
            settle_with_outcomes(laws, oneofs.data() + before, oneofs.data() + oneofs.size());
    }
    // Relinks the finished laws without copying them; settling had to come first, while this
    // action's laws were still a list of their own.
    m_problem.m_propositions.splice(m_problem.m_propositions.end(), laws);
}

// p serves as a template with type and action name filled in; only precondition and effect change
// per copy. Each condition term is paired with each effect term, so (when (or a b) c) gives two
// laws, a to c and b to c.
void Grounder::add_conditional(const Formula* f, Proposition* p, common::PropositionList& laws)
{
    walk(f, [&](const Formula* n) {
        // The whens inside a one-of belong to its outcomes.
        if (n->m_type == OP_ONEOF)
            return Step::SKIP;
        if (n->m_type != OP_WHEN)
            return Step::DESCEND;
        StringList2 conditions;
        if (m_reading == Reading::STANDARD) {
            conditions = standard_dnf(n->m_left);  // no term: never fires
        } else {
            conditions = convertf_to_dnf(n->m_left);
            // A condition without any literal (an empty DNF) always holds.
            if (conditions.empty())
                conditions.insert(StringList());
        }
        const StringList2 effects = convertf_to_dnf(n->m_right);
        for (const StringList& c : conditions) {
            p->precond = c;
            for (const StringList& e : effects) {
                p->effect = e;
                laws.push_back(*p);
            }
        }
        return Step::SKIP;
    });
}

}  // namespace pddl
