#include "pddl/reachability_grounding.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "pddl/dnf.h"
#include "pddl/walk.h"

using common::Proposition;
using common::StringList;
using common::StringList2;

namespace pddl {

namespace {

// How the initial formula mentions an atom.
constexpr std::uint8_t INIT_POSITIVE = 1;  // a positive conjunct of the top-level conjunction
constexpr std::uint8_t INIT_NEGATIVE = 2;  // a negative one
constexpr std::uint8_t INIT_INSIDE = 4;    // anywhere else (oneof, or, unknown)

StringList union_of(const StringList2& dnf)
{
    StringList all;
    for (const StringList& term : dnf)
        all.insert(term.begin(), term.end());
    return all;
}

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

// Saturating product, for the counts of the full grounding.
std::size_t times(std::size_t a, std::size_t b)
{
    if (a != 0 && b > static_cast<std::size_t>(-1) / a)
        return static_cast<std::size_t>(-1);
    return a * b;
}

}  // namespace

// ---- TupleTable

TupleTable::TupleTable() : m_slots(1024, -1) {}

std::uint64_t TupleTable::hash(int key, const int* args, int n)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(key) + 1);
    for (int i = 0; i < n; ++i) {
        h ^= static_cast<std::uint32_t>(args[i]);
        h *= 0x100000001B3ull;
        h ^= h >> 29;
    }
    return h ^ (h >> 32);
}

bool TupleTable::same(int id, int key, const int* args, int n) const
{
    if (m_key[id] != key || arity(id) != n)
        return false;
    const int* mine = this->args(id);
    return std::equal(mine, mine + n, args);
}

int TupleTable::insert(int key, const int* args, int n, bool& fresh)
{
    const std::uint64_t h = hash(key, args, n);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const int id = m_slots[i];
        if (id < 0) {
            const int made = static_cast<int>(m_key.size());
            m_key.push_back(key);
            m_args.insert(m_args.end(), args, args + n);
            m_begin.push_back(m_args.size());
            m_hashes.push_back(h);
            m_slots[i] = made;
            if (2 * m_key.size() > m_slots.size())
                grow();
            fresh = true;
            return made;
        }
        if (m_hashes[id] == h && same(id, key, args, n)) {
            fresh = false;
            return id;
        }
    }
}

void TupleTable::grow()
{
    std::vector<int> slots(2 * m_slots.size(), -1);
    const std::size_t mask = slots.size() - 1;
    for (int id = 0; id < size(); ++id) {
        std::size_t i = m_hashes[id] & mask;
        while (slots[i] >= 0)
            i = (i + 1) & mask;
        slots[i] = id;
    }
    m_slots.swap(slots);
}

// ---- Setting up

ReachabilityGrounder::ReachabilityGrounder(Reader& reader, std::ostream& messages)
    : m_reader(reader),
      m_messages(messages),
      m_types(reader.m_domain),
      m_expansion(m_objects, m_types, reader.pool())
{
    for (const Term& o : reader.m_objects)
        m_objects.push_back(&o);
    for (const Term& c : reader.m_domain.m_constants)
        m_objects.push_back(&c);
}

GroundProblem ReachabilityGrounder::grounding()
{
    const auto start = std::chrono::steady_clock::now();
    m_equal = m_reader.intern("equal");
    collect_objects();
    for (const Atom& pred : m_reader.m_domain.m_predicates) {
        const int p = predicate_index(pred.m_pred);
        if (m_pred_params[p] == nullptr)
            m_pred_params[p] = &pred.m_params;
    }

    // Normalised as Grounder does, before anything reads the formulas.
    for (StructureList* list : {&m_reader.m_domain.m_derived_defs, &m_reader.m_domain.m_action_defs}) {
        for (Structure& s : *list) {
            negation_movein(s.m_precondition);
            m_expansion.formula_flattening(s.m_precondition);
            negation_movein(s.m_effect);
            m_expansion.formula_flattening(s.m_effect);
        }
    }
    m_expansion.formula_flattening(m_reader.m_goal_formula);
    negation_movein(m_reader.m_init_formula);
    m_expansion.formula_flattening(m_reader.m_init_formula);

    for (Structure& s : m_reader.m_domain.m_derived_defs)
        compile_schema(s, true);
    for (Structure& s : m_reader.m_domain.m_action_defs)
        compile_schema(s, false);
    scan_init();
    scan_goal();

    // Every object name is known now: the parameters' domains.
    const int objects = static_cast<int>(m_object_names.size());
    for (Schema& schema : m_schemas) {
        const Structure& s = *schema.structure;
        schema.domain.assign(schema.params, {});
        schema.in_domain.assign(schema.params, std::vector<char>(objects, 0));
        int k = 0;
        for (const Term& param : s.m_params) {
            for (int o = 0; o < objects; ++o) {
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
            std::size_t bindings = 1;
            for (const std::vector<int>& d : schema.domain)
                bindings = times(bindings, d.size());
            m_summary.m_actions_full += bindings;
        }
    }
    for (const Atom& pred : m_reader.m_domain.m_predicates) {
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
    for (std::size_t s = 0; s < m_schemas.size(); ++s)
        add_alternatives(static_cast<int>(s));

    explore();
    classify();
    emit_laws();
    fold_init();
    m_problem.m_goal = m_reader.m_goal_formula;
    m_problem.m_init = m_reader.m_init_formula;
    m_summary.m_fluents = m_problem.m_fluents.size();
    m_summary.m_actions = m_problem.m_actions.size();
    m_summary.m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return std::move(m_problem);
}

void ReachabilityGrounder::collect_objects()
{
    for (const Term* o : m_objects)
        m_object_terms[object_index(o->m_name)].push_back(o);
}

int ReachabilityGrounder::object_index(const std::string& name)
{
    auto [it, fresh] = m_object_ids.emplace(name, static_cast<int>(m_object_names.size()));
    if (fresh) {
        m_object_names.push_back(name);
        m_object_terms.emplace_back();
    }
    return it->second;
}

int ReachabilityGrounder::predicate_index(const std::string* pred)
{
    auto [it, fresh] = m_pred_ids.emplace(pred, static_cast<int>(m_pred_names.size()));
    if (fresh) {
        m_pred_names.push_back(pred);
        m_pred_params.push_back(nullptr);
        m_pred_derived.push_back(0);
    }
    return it->second;
}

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
        if (is_equality(n)) {
            Equality e;
            e.negated = n->m_negated;
            for (const Term& arg : n->m_args)
                e.args.push_back(arg.m_is_const ? object_index(arg.m_value) : -1 - parameter_of(s, arg.m_name));
            schema.equalities.push_back(std::move(e));
        }
        else {
            lifted_atom(schema, n);
        }
        return Step::SKIP;
    };
    walk(static_cast<const Formula*>(s.m_precondition), atoms);
    walk(static_cast<const Formula*>(s.m_effect), atoms);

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
    for (std::size_t i = 0; i < schema.atoms.size(); ++i)
        if (schema.atoms[i].pred == lifted.pred && schema.atoms[i].args == lifted.args)
            return static_cast<int>(i);
    schema.atoms.push_back(std::move(lifted));
    return static_cast<int>(schema.atoms.size() - 1);
}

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
            values.push_back(std::move(left));
            return;
        }
        Dnf product;
        for (const std::vector<int>& a : left) {
            for (const std::vector<int>& b : right) {
                std::vector<int>& term = product.emplace_back(a);
                term.insert(term.end(), b.begin(), b.end());
            }
        }
        values.push_back(std::move(product));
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

void ReachabilityGrounder::add_alternatives(int index)
{
    Schema& schema = m_schemas[index];
    if (!schema.valid)
        return;
    // The atoms a binding that matters needs: one precondition disjunct, and
    // when every effect is conditional, one disjunct of one condition too.
    std::vector<std::vector<int>> needs;
    const bool direct = !schema.direct.adds.empty() || !schema.direct.dels.empty();
    for (const std::vector<int>& pre : schema.precondition) {
        if (direct || schema.derived) {
            needs.push_back(pre);
            continue;
        }
        for (const Effect& when : schema.conditional) {
            if (when.adds.empty() && when.dels.empty())
                continue;
            for (const std::vector<int>& c : when.condition) {
                std::vector<int>& need = needs.emplace_back(pre);
                need.insert(need.end(), c.begin(), c.end());
            }
        }
    }
    for (std::vector<int>& need : needs) {
        std::sort(need.begin(), need.end());
        need.erase(std::unique(need.begin(), need.end()), need.end());
        // Join order: next the atom with the most arguments already fixed,
        // then the one with the fewest new parameters.
        Alternative& alt = m_alternatives.emplace_back();
        alt.schema = index;
        std::vector<char> bound(schema.params, 0);
        while (!need.empty()) {
            std::size_t best = 0;
            long best_score = 0;
            for (std::size_t i = 0; i < need.size(); ++i) {
                long fixed = 0, fresh = 0;
                for (int a : schema.atoms[need[i]].args) {
                    if (a >= 0 || bound[-1 - a])
                        ++fixed;
                    else
                        ++fresh;
                }
                const long score = fixed * 1000 - fresh;
                if (i == 0 || score > best_score) {
                    best = i;
                    best_score = score;
                }
            }
            alt.atoms.push_back(need[best]);
            for (int a : schema.atoms[need[best]].args)
                if (a < 0)
                    bound[-1 - a] = 1;
            need.erase(need.begin() + static_cast<long>(best));
        }
        alt.seen.assign(alt.atoms.size(), 0);
    }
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
}

void ReachabilityGrounder::scan_goal()
{
    walk(static_cast<const Formula*>(m_reader.m_goal_formula), [&](const Formula* n) {
        if (n->m_type == OP_ATOM && !is_equality(n))
            m_in_goal[ground_atom(n)] = 1;
        return Step::DESCEND;
    });
}

int ReachabilityGrounder::ground_atom(const Formula* atom)
{
    m_tuple.clear();
    for (const Term& arg : atom->m_args)
        m_tuple.push_back(object_index(arg.m_value));
    bool fresh;
    return new_fact(predicate_index(atom->m_pred), m_tuple.data(), static_cast<int>(m_tuple.size()), fresh);
}

int ReachabilityGrounder::new_fact(int key, const int* args, int n, bool& fresh)
{
    const int id = m_facts.insert(key, args, n, fresh);
    if (fresh) {
        m_reached.push_back(0);
        m_deleted.push_back(0);
        m_init_bits.push_back(0);
        m_in_goal.push_back(0);
        m_watchers.emplace_back();
    }
    return id;
}

// ---- The relaxed exploration

void ReachabilityGrounder::explore()
{
    m_reached_of.assign(m_pred_names.size(), {});
    m_reached_by_arg.assign(m_pred_names.size(), {});
    for (int f = 0; f < m_facts.size(); ++f)
        if ((m_init_bits[f] & (INIT_POSITIVE | INIT_INSIDE)) != 0)
            reach(f);
    propagate();

    // Rounds of joins until one reaches no new atom; an alternative is
    // joined again only when one of its predicates reached new atoms.
    for (;;) {
        const std::size_t before = m_summary.m_atoms_reached;
        for (Alternative& alt : m_alternatives) {
            Schema& schema = m_schemas[alt.schema];
            bool changed = !alt.joined;
            for (std::size_t k = 0; k < alt.atoms.size(); ++k) {
                const std::size_t now = m_reached_of[schema.atoms[alt.atoms[k]].pred].size();
                changed = changed || now != alt.seen[k];
                alt.seen[k] = now;
            }
            if (!changed)
                continue;
            alt.joined = true;
            m_binding.assign(schema.params, -1);
            m_tuple.clear();
            join(alt, 0);
            propagate();
        }
        if (m_summary.m_atoms_reached == before)
            break;
    }
}

void ReachabilityGrounder::join(Alternative& alt, std::size_t depth)
{
    Schema& schema = m_schemas[alt.schema];
    if (depth == alt.atoms.size()) {
        bind_rest(schema, 0);
        return;
    }
    const LiftedAtom& atom = schema.atoms[alt.atoms[depth]];
    const int n = static_cast<int>(atom.args.size());
    // The shortest list of reached atoms that agrees on a fixed argument.
    const std::vector<int>* candidates = &m_reached_of[atom.pred];
    const auto& by_arg = m_reached_by_arg[atom.pred];
    for (int i = 0; i < n; ++i) {
        const int a = atom.args[i];
        const int value = a >= 0 ? a : m_binding[-1 - a];
        if (value < 0)
            continue;
        if (static_cast<std::size_t>(i) >= by_arg.size())
            return;  // no reached atom of this predicate has that many arguments
        const std::vector<int>& list = by_arg[i][value];
        if (list.size() < candidates->size())
            candidates = &list;
    }
    const std::size_t count = candidates->size();
    const std::size_t mark = m_tuple.size();  // m_tuple holds the parameters this level binds
    for (std::size_t c = 0; c < count; ++c) {
        const int fact = (*candidates)[c];
        if (m_facts.arity(fact) != n)
            continue;
        const int* args = m_facts.args(fact);
        bool match = true;
        for (int i = 0; i < n && match; ++i) {
            const int a = atom.args[i];
            if (a >= 0) {
                match = args[i] == a;
                continue;
            }
            int& bound = m_binding[-1 - a];
            if (bound >= 0) {
                match = bound == args[i];
            }
            else if (schema.in_domain[-1 - a][args[i]]) {
                bound = args[i];
                m_tuple.push_back(-1 - a);
            }
            else {
                match = false;
            }
        }
        if (match)
            join(alt, depth + 1);
        while (m_tuple.size() > mark) {
            m_binding[m_tuple.back()] = -1;
            m_tuple.pop_back();
        }
    }
}

void ReachabilityGrounder::bind_rest(Schema& schema, int param)
{
    while (param < schema.params && m_binding[param] >= 0)
        ++param;
    if (param == schema.params) {
        binding_found(schema);
        return;
    }
    for (int o : schema.domain[param]) {
        m_binding[param] = o;
        bind_rest(schema, param + 1);
    }
    m_binding[param] = -1;
}

void ReachabilityGrounder::binding_found(Schema& schema)
{
    for (const Equality& e : schema.equalities) {
        bool same = true;
        int first = -1;
        for (int a : e.args) {
            const int value = a >= 0 ? a : m_binding[-1 - a];
            if (first < 0)
                first = value;
            same = same && value == first;
        }
        if (same == e.negated)
            return;
    }
    const int index = static_cast<int>(&schema - m_schemas.data());
    bool fresh;
    const int binding = new_fact(static_cast<int>(m_pred_names.size()) + index, m_binding.data(), schema.params, fresh);
    if (!fresh)
        return;
    schema.instances.push_back(binding);
    if (!schema.derived)
        ++m_summary.m_actions_reached;

    // Every atom of the binding gets its fact, so classification sees each one.
    m_atom_facts.clear();
    for (std::size_t a = 0; a < schema.atoms.size(); ++a)
        m_atom_facts.push_back(instance_atom(schema, static_cast<int>(a)));
    auto facts_of = [&](const std::vector<int>& lifted, std::vector<int>& out) {
        for (int a : lifted)
            out.push_back(m_atom_facts[a]);
    };
    for (const std::vector<int>& term : schema.precondition) {
        m_pre_facts.clear();
        facts_of(term, m_pre_facts);
        m_add_facts.assign(1, binding);
        m_del_facts.clear();
        add_op();
    }
    auto effect_op = [&](const Effect& effect, const std::vector<int>* condition) {
        if (effect.adds.empty() && effect.dels.empty())
            return;
        m_pre_facts.assign(1, binding);
        if (condition != nullptr)
            facts_of(*condition, m_pre_facts);
        m_add_facts.clear();
        facts_of(effect.adds, m_add_facts);
        m_del_facts.clear();
        facts_of(effect.dels, m_del_facts);
        add_op();
    };
    effect_op(schema.direct, nullptr);
    for (const Effect& when : schema.conditional)
        for (const std::vector<int>& c : when.condition)
            effect_op(when, &c);
}

int ReachabilityGrounder::instance_atom(const Schema& schema, int lifted)
{
    const LiftedAtom& atom = schema.atoms[lifted];
    m_args.clear();
    for (int a : atom.args)
        m_args.push_back(a >= 0 ? a : m_binding[-1 - a]);
    bool fresh;
    return new_fact(atom.pred, m_args.data(), static_cast<int>(m_args.size()), fresh);
}

void ReachabilityGrounder::add_op()
{
    const int op = static_cast<int>(m_op_need.size());
    int need = 0;
    for (int f : m_pre_facts) {
        if (!m_reached[f]) {
            ++need;
            m_watchers[f].push_back(op);
        }
    }
    m_op_need.push_back(need);
    m_op_begin.push_back(m_op_facts.size());
    m_op_facts.insert(m_op_facts.end(), m_add_facts.begin(), m_add_facts.end());
    m_op_mid.push_back(m_op_facts.size());
    m_op_facts.insert(m_op_facts.end(), m_del_facts.begin(), m_del_facts.end());
    m_op_end.push_back(m_op_facts.size());
    if (need == 0)
        m_ready.push_back(op);
}

void ReachabilityGrounder::propagate()
{
    auto fire = [&](int op) {
        for (std::size_t i = m_op_begin[op]; i < m_op_mid[op]; ++i)
            reach(m_op_facts[i]);
        for (std::size_t i = m_op_mid[op]; i < m_op_end[op]; ++i)
            m_deleted[m_op_facts[i]] = 1;
    };
    for (int op : m_ready)
        fire(op);
    m_ready.clear();
    while (!m_queue.empty()) {
        const int fact = m_queue.back();
        m_queue.pop_back();
        std::vector<int> waiting;
        waiting.swap(m_watchers[fact]);
        for (int op : waiting)
            if (--m_op_need[op] == 0)
                fire(op);
    }
}

void ReachabilityGrounder::reach(int fact)
{
    if (m_reached[fact])
        return;
    m_reached[fact] = 1;
    m_queue.push_back(fact);
    const int pred = m_facts.key(fact);
    if (pred >= static_cast<int>(m_pred_names.size()))
        return;  // a binding
    ++m_summary.m_atoms_reached;
    m_reached_of[pred].push_back(fact);
    const int n = m_facts.arity(fact);
    auto& by_arg = m_reached_by_arg[pred];
    while (static_cast<int>(by_arg.size()) < n)
        by_arg.emplace_back(m_object_names.size());
    const int* args = m_facts.args(fact);
    for (int i = 0; i < n; ++i)
        by_arg[i][args[i]].push_back(fact);
}

// ---- From the exploration to the ground problem

bool ReachabilityGrounder::declared(int atom) const
{
    const TermList* params = m_pred_params[m_facts.key(atom)];
    if (params == nullptr || static_cast<int>(params->size()) != m_facts.arity(atom))
        return false;
    const int* args = m_facts.args(atom);
    int i = 0;
    for (const Term& param : *params) {
        bool qualifies = false;
        for (const Term* term : m_object_terms[args[i]])
            qualifies = qualifies || m_types.type_qualifies(*term, param);
        if (!qualifies)
            return false;
        ++i;
    }
    return true;
}

void ReachabilityGrounder::classify()
{
    // Atoms outside the full grounding's fluents are left as they are
    // written; the translation reports them as it does for the full one.
    m_summary.m_atoms_reached = 0;
    const int preds = static_cast<int>(m_pred_names.size());
    for (int f = 0; f < m_facts.size(); ++f) {
        if (m_facts.key(f) >= preds || !declared(f))
            continue;
        std::string name = *m_pred_names[m_facts.key(f)];
        for (int i = 0; i < m_facts.arity(f); ++i)
            append_argument(name, m_object_names[m_facts.args(f)[i]]);
        if (m_reached[f])
            ++m_summary.m_atoms_reached;
        if (m_in_goal[f]) {
            m_problem.m_fluents.insert(std::move(name));
        }
        else if (!m_reached[f]) {
            m_folded.emplace(std::move(name), false);
        }
        else if (!m_pred_derived[m_facts.key(f)] && m_init_bits[f] == INIT_POSITIVE && !m_deleted[f]) {
            ++m_summary.m_static_folded;
            m_folded.emplace(std::move(name), true);
        }
        else {
            m_problem.m_fluents.insert(std::move(name));
        }
    }
    // The action language needs a fluent.
    if (m_problem.m_fluents.empty() && !m_folded.empty()) {
        auto first = m_folded.begin();
        for (auto it = m_folded.begin(); it != m_folded.end(); ++it)
            if (it->first < first->first)
                first = it;
        m_problem.m_fluents.insert(first->first);
        m_folded.erase(first);
    }
}

void ReachabilityGrounder::emit_laws()
{
    for (Schema& schema : m_schemas) {
        if (!schema.valid)
            continue;
        // The order of Grounder: objects by first mention, the first parameter varying slowest.
        std::sort(schema.instances.begin(), schema.instances.end(), [&](int a, int b) {
            return std::lexicographical_compare(m_facts.args(a), m_facts.args(a) + schema.params, m_facts.args(b),
                                                m_facts.args(b) + schema.params);
        });
        for (int binding : schema.instances)
            if (m_reached[binding])
                emit_binding(schema, binding);
    }
}

bool ReachabilityGrounder::fold(StringList& literals, bool effect) const
{
    for (auto it = literals.begin(); it != literals.end();) {
        const bool negative = (*it)[0] == '-';
        auto folded = m_folded.find(negative ? it->substr(1) : *it);
        if (folded == m_folded.end()) {
            ++it;
            continue;
        }
        if (!effect && folded->second == negative)
            return false;  // a condition that never holds
        it = literals.erase(it);
    }
    return true;
}

void ReachabilityGrounder::emit_binding(Schema& schema, int binding)
{
    Structure& s = *schema.structure;
    const int* objects = m_facts.args(binding);
    for (const auto& [term, param] : schema.slots)
        term->m_value = m_object_names[objects[param]];
    int k = 0;
    for (Term& p : s.m_params)
        p.m_value = m_object_names[objects[k++]];
    const std::string name = ground_name(s.m_name, s.m_params);

    if (schema.derived) {
        Proposition law;
        law.n_type = common::STATIC;
        law.act_name = name;
        law.effect = union_of(convertf_to_dnf(s.m_precondition));
        fold(law.effect, true);
        StringList2 body = convertf_to_dnf(s.m_effect);
        if (body.empty())
            body.insert(StringList());
        for (const StringList& term : body) {
            law.precond = term;
            if (fold(law.precond, false))
                m_problem.m_propositions.push_back(law);
        }
        return;
    }

    common::PropositionList laws;
    if (s.m_precondition != nullptr) {
        const StringList2 dnf = convertf_to_dnf(s.m_precondition);
        for (const StringList& term : dnf) {
            Proposition exec;
            exec.n_type = common::EXECUTABILITY;
            exec.act_name = name;
            exec.precond = term;
            if (fold(exec.precond, false))
                laws.push_back(std::move(exec));
        }
        if (!dnf.empty() && laws.empty())
            return;  // never executable
    }
    Proposition direct;
    direct.n_type = common::DYNAMIC;
    direct.act_name = name;
    if (s.m_effect != nullptr) {
        direct.effect = union_of(convertf_to_dnf(s.m_effect));
        fold(direct.effect, true);
    }
    bool changes = !direct.effect.empty();
    laws.push_back(std::move(direct));
    walk(static_cast<const Formula*>(s.m_effect), [&](const Formula* n) {
        if (n->m_type != OP_WHEN)
            return Step::DESCEND;
        StringList2 conditions = convertf_to_dnf(n->m_left);
        const StringList2 effects = convertf_to_dnf(n->m_right);
        if (conditions.empty())
            conditions.insert(StringList());
        for (const StringList& c : conditions) {
            Proposition conditional;
            conditional.n_type = common::DYNAMIC;
            conditional.act_name = name;
            conditional.precond = c;
            if (!fold(conditional.precond, false))
                continue;
            for (const StringList& e : effects) {
                conditional.effect = e;
                fold(conditional.effect, true);
                if (conditional.effect.empty())
                    continue;
                changes = true;
                laws.push_back(conditional);
            }
        }
        return Step::SKIP;
    });
    if (!changes)
        return;  // changes nothing in any state

    GroundAction& action = m_problem.m_actions.emplace_back();
    action.m_name = name;
    action.m_schema = s.m_name;
    for (const Term& p : s.m_params)
        action.m_objects.push_back(p.m_value);
    m_problem.m_propositions.splice(m_problem.m_propositions.end(), laws);
}

void ReachabilityGrounder::fold_init()
{
    // A folded atom becomes an equality without arguments: it holds, or,
    // negated, it does not, which every reader of formulas takes as a constant.
    walk(m_reader.m_init_formula, [&](Formula* n) {
        if (n->m_type != OP_ATOM || is_equality(n))
            return Step::DESCEND;
        auto folded = m_folded.find(ground_name(*n->m_pred, n->m_args));
        if (folded != m_folded.end()) {
            n->m_negated = folded->second == n->m_negated;
            n->m_pred = m_equal;
            n->m_args.clear();
        }
        return Step::SKIP;
    });
}

}  // namespace pddl
