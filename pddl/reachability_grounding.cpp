// The reachability grounder's course (grounding()), and what it reads first:
// the objects, the predicates, the parameters' domains and how the initial
// formula and the goal mention each atom.
#include "pddl/reachability_grounding.h"

#include <chrono>
#include <utility>

#include "pddl/dnf.h"
#include "pddl/walk.h"

namespace pddl {

namespace {

// Saturating product, for the counts of the full grounding.
std::size_t times(std::size_t a, std::size_t b)
{
    // The division finds an overflow before it happens; an a of 0 is kept away from it and gives
    // 0.
    if (a != 0 && b > static_cast<std::size_t>(-1) / a)
        return static_cast<std::size_t>(-1);
    return a * b;
}

}  // namespace

ReachabilityGrounder::ReachabilityGrounder(Reader& reader, std::ostream& messages)
    : m_reader(reader),
      m_messages(messages),
      m_types(reader.m_domain),
      m_expansion(m_objects, m_types, reader.pool())
{
    // These are pointers to the reader's own terms, so the reader must outlive this object and its
    // lists must not move their terms meanwhile.
    for (const Term& o : reader.m_objects)
        m_objects.push_back(&o);
    for (const Term& c : reader.m_domain.m_constants)
        m_objects.push_back(&c);
}

// The steps build on one another. The scans register object names, whose number sizes the domains
// and the exploration's tables; classify() needs the reached and deleted marks; the laws and the
// initial formula are folded by what classify() decided. The problem is moved out at the end, so
// an object serves for one call.
GroundProblem ReachabilityGrounder::grounding()
{
    const auto start = std::chrono::steady_clock::now();
    m_equal = m_reader.intern("equal");
    collect_objects();
    for (const Atom& pred : m_reader.m_domain.m_predicates) {
        const int p = predicate_index(pred.m_pred);
        // The first declaration of a name counts. A predicate whose entry stays null is
        // undeclared, and classify() leaves its atoms as they are.
        if (m_pred_params[p] == nullptr)
            m_pred_params[p] = &pred.m_params;
    }
    normalise_formulas();
    for (Structure& s : m_reader.m_domain.m_derived_defs)
        compile_schema(s, true);
    for (Structure& s : m_reader.m_domain.m_action_defs)
        compile_schema(s, false);
    scan_init();
    scan_goal();
    // Every object name is known now.
    set_parameter_domains();
    count_full_atoms();
    for (std::size_t s = 0; s < m_schemas.size(); ++s)
        add_alternatives(static_cast<int>(s));

    explore();
    classify();
    emit_laws();
    fold_init();
    // The goal needs no folding: scan_goal() marked its atoms, and classify() does not fold a
    // marked atom.
    m_problem.m_goal = m_reader.m_goal_formula;
    m_problem.m_init = m_reader.m_init_formula;
    m_summary.m_fluents = m_problem.m_fluents.size();
    m_summary.m_actions = m_problem.m_actions.size();
    m_summary.m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return std::move(m_problem);
}

void ReachabilityGrounder::normalise_formulas()
{
    // As Grounder does, before anything reads the formulas.
    for (StructureList* list : {&m_reader.m_domain.m_derived_defs, &m_reader.m_domain.m_action_defs}) {
        for (Structure& s : *list) {
            negation_movein_all(s.m_precondition);
            m_expansion.formula_flattening(s.m_precondition);
            negation_movein_all(s.m_effect);
            m_expansion.formula_flattening(s.m_effect);
            drop_empty_quantifiers(s.m_precondition);
            drop_empty_quantifiers(s.m_effect);
        }
    }
    m_expansion.formula_flattening(m_reader.m_goal_formula);
    drop_empty_quantifiers(m_reader.m_goal_formula);
    negation_movein_all(m_reader.m_init_formula);
    m_expansion.formula_flattening(m_reader.m_init_formula);
    drop_empty_quantifiers(m_reader.m_init_formula);
}

void ReachabilityGrounder::set_parameter_domains()
{
    const int objects = static_cast<int>(m_object_names.size());
    for (Schema& schema : m_schemas) {
        const Structure& s = *schema.structure;
        schema.domain.assign(schema.params, {});
        schema.in_domain.assign(schema.params, std::vector<char>(objects, 0));
        int k = 0;
        for (const Term& param : s.m_params) {
            for (int o = 0; o < objects; ++o) {
                // A name may have several terms, say as an object and as a constant; one that
                // qualifies is enough, and the break keeps the object from being entered twice. A
                // name met just in a formula has no terms and gets into no domain.
                for (const Term* term : m_object_terms[o]) {
                    if (m_types.type_qualifies(*term, param)) {
                        schema.domain[k].push_back(o);
                        schema.in_domain[k][o] = 1;
                        break;
                    }
                }
            }
            ++k;
        }
        if (!schema.derived) {
            // Domains of 3 and 4 objects give 12 bindings, no parameters give 1, and an empty
            // domain gives 0.
            std::size_t bindings = 1;
            for (const std::vector<int>& d : schema.domain)
                bindings = times(bindings, d.size());
            m_summary.m_actions_full += bindings;
        }
    }
}

void ReachabilityGrounder::count_full_atoms()
{
    const int objects = static_cast<int>(m_object_names.size());
    for (const Atom& pred : m_reader.m_domain.m_predicates) {
        // Counts by the declared parameter types, although declared() accepts an atom whatever its
        // objects.
        std::size_t atoms = 1;
        for (const Term& param : pred.m_params) {
            std::size_t qualifying = 0;
            for (int o = 0; o < objects; ++o) {
                for (const Term* term : m_object_terms[o]) {
                    if (m_types.type_qualifies(*term, param)) {
                        ++qualifying;
                        break;
                    }
                }
            }
            atoms = times(atoms, qualifying);
        }
        m_summary.m_atoms_full += atoms;
    }
}

void ReachabilityGrounder::collect_objects()
{
    for (const Term* o : m_objects)
        m_object_terms[object_index(o->m_name)].push_back(o);
}

int ReachabilityGrounder::object_index(const std::string& name)
{
    // The id is the position in m_object_names, so names and terms grow together with the map. Ids
    // follow the order of first mention, which emit_laws() uses to sort the bindings.
    auto [it, fresh] = m_object_ids.emplace(name, static_cast<int>(m_object_names.size()));
    if (fresh) {
        m_object_names.push_back(name);
        m_object_terms.emplace_back();
    }
    return it->second;
}

int ReachabilityGrounder::predicate_index(const std::string* pred)
{
    // Looked up by the pointer, so names must come interned for equal ones to share an id.
    auto [it, fresh] = m_pred_ids.emplace(pred, static_cast<int>(m_pred_names.size()));
    if (fresh) {
        m_pred_names.push_back(pred);
        m_pred_params.push_back(nullptr);
        m_pred_derived.push_back(0);
    }
    return it->second;
}

void ReachabilityGrounder::scan_init()
{
    const Formula* init = m_reader.m_init_formula;
    std::vector<const Formula*> conjuncts;
    walk(init, [&](const Formula* n) {
        if (n->m_type == OP_AND)
            return Step::DESCEND;
        conjuncts.push_back(n);
        return Step::SKIP;
    });
    for (const Formula* c : conjuncts) {
        if (c->m_type == OP_ATOM) {
            // The bits add up: an atom stated both ways gets both, and classify() then does not
            // fold it to true, as it asks for INIT_POSITIVE alone.
            if (!is_equality(c))
                m_init_bits[ground_atom(c)] |= c->m_negated ? INIT_NEGATIVE : INIT_POSITIVE;
            continue;
        }
        walk(c, [&](const Formula* n) {
            if (n->m_type == OP_ATOM && !is_equality(n))
                m_init_bits[ground_atom(n)] |= INIT_INSIDE;
            return Step::DESCEND;
        });
    }
    // What the mutexes read: the atoms that are positive conjuncts of the
    // alternatives of a top-level one-of, how often the initial formula
    // mentions each atom, and the statements (or (not a) (not b)).
    for (std::size_t k = 0; k < conjuncts.size(); ++k) {
        const Formula* c = conjuncts[k];
        walk(c, [&](const Formula* n) {
            if (n->m_type == OP_ATOM && !is_equality(n))
                ++m_init_mentions[ground_atom(n)];
            return Step::DESCEND;
        });
        // A two-part disjunction is a chain: the second part on the right, and on the left an OR
        // with no left side that holds the first. With three parts that inner OR has a left side
        // of its own, and the statement is passed over.
        if (c->m_type == OP_OR && c->m_right != nullptr && c->m_left != nullptr && c->m_left->m_type == OP_OR &&
            c->m_left->m_left == nullptr && c->m_left->m_right != nullptr) {
            const Formula* a = c->m_left->m_right;
            const Formula* b = c->m_right;
            if (a->m_type == OP_ATOM && b->m_type == OP_ATOM && a->m_negated && b->m_negated && !is_equality(a) &&
                !is_equality(b))
                m_init_exclusive.emplace_back(ground_atom(a), ground_atom(b));
        }
        if (c->m_type != OP_ONEOF)
            continue;
        int alternative = 0;
        for (const Formula* alt : oneof_alternatives(c)) {
            walk(alt, [&](const Formula* n) {
                // Opens just conjunctions, so the atoms noted are those that choosing this
                // alternative makes true; one under a nested disjunction is left out.
                if (n->m_type == OP_AND)
                    return Step::DESCEND;
                if (n->m_type == OP_ATOM && !n->m_negated && !is_equality(n)) {
                    const int f = ground_atom(n);
                    const int k_int = static_cast<int>(k);
                    // -1 stands for no one-of, k for conjunct k and -2 for several. An atom met in
                    // conjuncts 2 and 5 goes from -1 to 2 to -2 and stays there.
                    m_init_oneof[f] = m_init_oneof[f] == -1 || m_init_oneof[f] == k_int ? k_int : -2;
                    ++m_init_conjunct_mentions[f];
                    m_init_alternatives[f].push_back(alternative);
                }
                return Step::SKIP;
            });
            ++alternative;
        }
    }
}

void ReachabilityGrounder::scan_goal()
{
    walk(static_cast<const Formula*>(m_reader.m_goal_formula), [&](const Formula* n) {
        // The sign does not matter: a goal atom of a declared predicate stays a fluent even when
        // it is not reached.
        if (n->m_type == OP_ATOM && !is_equality(n))
            m_in_goal[ground_atom(n)] = 1;
        return Step::DESCEND;
    });
}

// Makes a fact of an atom not met before, so the scans also give ids to atoms that the exploration
// may not reach. Arguments are taken as object names, so variables must be gone by now; m_tuple is
// overwritten.
int ReachabilityGrounder::ground_atom(const Formula* atom)
{
    m_tuple.clear();
    for (const Term& arg : atom->m_args)
        m_tuple.push_back(object_index(arg.m_value));
    bool fresh;
    return new_fact(predicate_index(atom->m_pred), m_tuple.data(), static_cast<int>(m_tuple.size()), fresh);
}

}  // namespace pddl
