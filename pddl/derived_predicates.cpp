#include "pddl/derived_predicates.h"

#include <cctype>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pddl/type_hierarchy.h"
#include "pddl/walk.h"

namespace pddl {

namespace {

bool is_quantifier(const Formula* n)
{
    return n->m_type == OP_FORALL || n->m_type == OP_EXIST;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<const std::string*>& names)
{
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k)
        text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + *names[k];
    return text;
}

// The variable ?v as an atom's argument: name and value, no types.
Term variable_argument(const std::string& name)
{
    Term t;
    t.m_name = name;
    t.m_value = name;
    t.m_is_const = false;
    return t;
}

// Names for the variables a body brings along, used nowhere else in the
// input. Two names collide when they differ only in letter case or in "-"
// against "_", as approxplan's Prolog export would write them alike.
class FreshNames {
public:
    void reserve(const std::string& name) { m_used.insert(key(name)); }

    // "?v-N" for the variable ?v, or for the variable a fresh ?v was made for.
    std::string make(const std::string& variable)
    {
        const auto origin = m_origin.find(variable);
        const std::string base = origin == m_origin.end() ? variable : origin->second;
        unsigned& n = m_next[base];
        for (;;) {
            std::string name = base + "-" + std::to_string(++n);
            if (m_used.insert(key(name)).second) {
                m_origin.emplace(name, base);
                return name;
            }
        }
    }

private:
    static std::string key(const std::string& name)
    {
        std::string k = name;
        for (char& c : k)
            c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return k;
    }

    std::unordered_set<std::string> m_used;
    std::unordered_map<std::string, unsigned> m_next;
    std::unordered_map<std::string, std::string> m_origin;  // fresh name -> the variable it was made for
};

class DerivedCompiler {
public:
    explicit DerivedCompiler(Reader& reader) : m_reader(reader), m_types(reader.m_domain) {}

    // Reads the rules and decides whether they can be compiled away, changing nothing.
    bool check(std::string& reason);
    void compile();

private:
    // Whether an argument surely has a type a head parameter takes.
    enum class Fit { YES, NO, MAYBE };

    struct Predicate {
        const std::string* name = nullptr;
        std::vector<Structure*> rules;    // in the order of the text
        std::vector<std::size_t> uses;    // the derived predicates its bodies name, in order of first use
    };

    const Predicate* derived(const Formula* atom) const;
    std::size_t index_of(const std::string* name);
    bool find_order(std::string& reason);
    void reserve_names();

    void expand_condition(Formula* f);
    void expand_effect(Formula* f);
    void replace(Formula* atom, const Predicate& predicate);
    Formula* instance(const Structure& rule, const TermList& args);
    void substitute(Formula* body, TermList& existential);
    const Term* bound(const std::string& variable) const;
    Fit fits(const Term& arg, const Term* param);
    const Term* declared(const std::string& variable) const;
    Formula* equality(const Term& a, const Term& b);

    Reader& m_reader;
    TypeHierarchy m_types;
    std::vector<Predicate> m_predicates;  // in the order of their first rule
    std::unordered_map<const std::string*, std::size_t> m_index;  // interned name -> entry (lookups only)
    std::vector<std::size_t> m_order;  // every predicate after those its bodies name
    FreshNames m_fresh;
    // The variables declared around the condition being expanded, innermost last.
    std::vector<const Term*> m_scope;
    // While a body is instantiated: what stands for each of its variables,
    // innermost last; the existential ones that nothing in the body binds.
    std::vector<std::pair<std::string, Term>> m_bindings;
    std::vector<std::pair<std::string, Term>> m_free;
    std::unordered_map<std::string_view, const Term*> m_objects;  // objects and constants by name, built when needed
};

const DerivedCompiler::Predicate* DerivedCompiler::derived(const Formula* atom) const
{
    const auto found = m_index.find(atom->m_pred);
    return found == m_index.end() ? nullptr : &m_predicates[found->second];
}

std::size_t DerivedCompiler::index_of(const std::string* name)
{
    const auto [found, added] = m_index.emplace(name, m_predicates.size());
    if (added)
        m_predicates.push_back({name, {}, {}});
    return found->second;
}

bool DerivedCompiler::check(std::string& reason)
{
    for (Structure& rule : m_reader.m_domain.m_derived_defs) {
        const Formula* head = rule.m_precondition;
        if (is_equality(head)) {
            reason = "a rule derives =, which is no predicate";
            return false;
        }
        if (head->m_negated) {
            reason = "a rule of " + *head->m_pred + " derives its negation; the head of a derived rule is an atom";
            return false;
        }
        m_predicates[index_of(head->m_pred)].rules.push_back(&rule);
    }
    for (Predicate& p : m_predicates) {
        for (const Structure* rule : p.rules) {
            walk(static_cast<const Formula*>(rule->m_effect), [&](const Formula* n) {
                if (n->m_type != OP_ATOM)
                    return Step::DESCEND;
                if (const auto found = m_index.find(n->m_pred); found != m_index.end()) {
                    bool known = false;
                    for (std::size_t u : p.uses)
                        known = known || u == found->second;
                    if (!known)
                        p.uses.push_back(found->second);
                }
                return Step::SKIP;
            });
        }
    }
    // A derived predicate an effect or the initial state states.
    const std::string* stated = nullptr;
    auto find_stated = [&](const Formula* n) {
        if (n->m_type == OP_WHEN) {
            walk(n->m_right, [&](const Formula* e) {
                if (e->m_type == OP_ATOM && m_index.contains(e->m_pred))
                    stated = e->m_pred;
                return stated ? Step::STOP : Step::DESCEND;
            });
            return stated ? Step::STOP : Step::SKIP;
        }
        if (n->m_type == OP_ATOM && m_index.contains(n->m_pred))
            stated = n->m_pred;
        return stated ? Step::STOP : Step::DESCEND;
    };
    for (const Structure& action : m_reader.m_domain.m_action_defs) {
        if (!walk(static_cast<const Formula*>(action.m_effect), find_stated)) {
            reason = "action " + action.m_name + " changes " + *stated + ", a derived predicate";
            return false;
        }
    }
    if (!walk(static_cast<const Formula*>(m_reader.m_init_formula), find_stated)) {
        reason = "the initial state states " + *stated + ", a derived predicate";
        return false;
    }
    return find_order(reason);
}

bool DerivedCompiler::find_order(std::string& reason)
{
    // Depth first from each predicate in turn; a predicate met again while
    // its own search is open closes a cycle, the searches open since then.
    enum : char { NEW, OPEN, DONE };
    std::vector<char> state(m_predicates.size(), NEW);
    std::vector<std::pair<std::size_t, std::size_t>> open;  // predicate, next use to follow
    for (std::size_t root = 0; root < m_predicates.size(); ++root) {
        if (state[root] != NEW)
            continue;
        state[root] = OPEN;
        open.emplace_back(root, 0);
        while (!open.empty()) {
            const std::size_t p = open.back().first;
            if (open.back().second == m_predicates[p].uses.size()) {
                state[p] = DONE;
                m_order.push_back(p);
                open.pop_back();
                continue;
            }
            const std::size_t q = m_predicates[p].uses[open.back().second++];
            if (state[q] == OPEN) {
                std::vector<const std::string*> cycle;
                std::size_t k = open.size();
                while (open[k - 1].first != q)
                    --k;
                for (; k <= open.size(); ++k)
                    cycle.push_back(m_predicates[open[k - 1].first].name);
                reason = (cycle.size() == 1 ? "the derived predicate " : "the derived predicates ") + listed(cycle) +
                         (cycle.size() == 1 ? " is" : " are") + " defined recursively";
                return false;
            }
            if (state[q] == NEW) {
                state[q] = OPEN;
                open.emplace_back(q, 0);
            }
        }
    }
    return true;
}

void DerivedCompiler::reserve_names()
{
    auto reserve_terms = [&](const TermList& terms) {
        for (const Term& t : terms)
            if (!t.m_name.empty() && t.m_name.front() == '?')
                m_fresh.reserve(t.m_name);
    };
    auto reserve_formula = [&](const Formula* f) {
        walk(f, [&](const Formula* n) {
            reserve_terms(n->m_vars);
            reserve_terms(n->m_args);
            return Step::DESCEND;
        });
    };
    for (const StructureList* list : {&m_reader.m_domain.m_derived_defs, &m_reader.m_domain.m_action_defs}) {
        for (const Structure& s : *list) {
            reserve_terms(s.m_params);
            reserve_formula(s.m_precondition);
            reserve_formula(s.m_effect);
        }
    }
    reserve_formula(m_reader.m_init_formula);
    reserve_formula(m_reader.m_goal_formula);
}

void DerivedCompiler::compile()
{
    reserve_names();
    // Each body is expanded before the bodies and conditions that name its predicate.
    for (std::size_t p : m_order) {
        for (Structure* rule : m_predicates[p].rules) {
            for (const Term& param : rule->m_params)
                m_scope.push_back(&param);
            expand_condition(rule->m_effect);
            m_scope.clear();
        }
    }
    for (Structure& action : m_reader.m_domain.m_action_defs) {
        for (const Term& param : action.m_params)
            m_scope.push_back(&param);
        expand_condition(action.m_precondition);
        expand_effect(action.m_effect);
        m_scope.clear();
    }
    expand_condition(m_reader.m_goal_formula);
    m_reader.m_domain.m_derived_defs.clear();
}

void DerivedCompiler::expand_condition(Formula* f)
{
    walk(
        f,
        [&](Formula* n) {
            if (n->m_type == OP_ATOM) {
                if (const Predicate* p = derived(n))
                    replace(n, *p);
                return Step::SKIP;
            }
            if (is_quantifier(n))
                for (const Term& v : n->m_vars)
                    m_scope.push_back(&v);
            return Step::DESCEND;
        },
        NoHook(),
        [&](Formula* n) {
            if (is_quantifier(n))
                m_scope.resize(m_scope.size() - n->m_vars.size());
        });
}

void DerivedCompiler::expand_effect(Formula* f)
{
    // Only the conditions of whens are conditions; a forall's variables are
    // declared for the whens within it.
    walk(
        f,
        [&](Formula* n) {
            if (n->m_type == OP_WHEN) {
                expand_condition(n->m_left);
                return Step::SKIP;
            }
            if (n->m_type == OP_ATOM)
                return Step::SKIP;
            if (is_quantifier(n))
                for (const Term& v : n->m_vars)
                    m_scope.push_back(&v);
            return Step::DESCEND;
        },
        NoHook(),
        [&](Formula* n) {
            if (is_quantifier(n))
                m_scope.resize(m_scope.size() - n->m_vars.size());
        });
}

void DerivedCompiler::replace(Formula* atom, const Predicate& predicate)
{
    FormulaPool& pool = m_reader.pool();
    // The disjunction of the instances as the parser chains (or A B): or(or(_, A), B).
    Formula* definition = nullptr;
    std::size_t instances = 0;
    for (const Structure* rule : predicate.rules) {
        Formula* i = instance(*rule, atom->m_args);
        if (i == nullptr)
            continue;
        if (++instances == 2)
            definition = pool.make(OP_OR, TermList(), pool.make(OP_OR, TermList(), nullptr, definition), i);
        else if (instances > 2)
            definition = pool.make(OP_OR, TermList(), definition, i);
        else
            definition = i;
    }
    if (definition == nullptr)
        definition = pool.make(OP_OR, TermList(), nullptr, nullptr);  // no rule matches: false
    if (atom->m_negated) {
        if (definition->m_type == OP_ATOM)
            definition->m_negated = !definition->m_negated;
        else if (definition->m_type == OP_NOT && definition->m_left != nullptr)
            definition = definition->m_left;
        else
            definition = pool.make(OP_NOT, TermList(), definition, nullptr);
    }
    // The atom's node takes over the definition's root, which is left behind.
    *atom = std::move(*definition);
}

Formula* DerivedCompiler::instance(const Structure& rule, const TermList& args)
{
    FormulaPool& pool = m_reader.pool();
    const TermList& head = rule.m_precondition->m_args;
    if (head.size() != args.size())
        return nullptr;
    m_bindings.clear();
    m_free.clear();
    TermList existential;
    std::vector<Formula*> guards;
    auto arg = args.begin();
    for (const Term& h : head) {
        const Term& a = *arg++;
        const Term* earlier = h.m_is_const ? &h : bound(h.m_name);
        if (earlier != nullptr) {
            // A constant of the head, or a variable it repeats: the argument must equal it.
            if (earlier->m_is_const && a.m_is_const) {
                if (earlier->m_value != a.m_value)
                    return nullptr;
            } else if (earlier->m_is_const || a.m_is_const || earlier->m_name != a.m_name) {
                guards.push_back(equality(a, *earlier));
            }
            continue;
        }
        const Term* param = nullptr;
        for (const Term& p : rule.m_params) {
            if (p.m_name == h.m_name) {
                param = &p;
                break;
            }
        }
        switch (fits(a, param)) {
        case Fit::YES:
            m_bindings.emplace_back(h.m_name, a);
            break;
        case Fit::NO:
            return nullptr;
        case Fit::MAYBE: {
            // (exists (?x-1 - T) (and (= ?x-1 a) ...)): the head's type holds of a.
            Term& v = existential.emplace_back(*param);
            v.m_name = v.m_value = m_fresh.make(h.m_name);
            m_bindings.emplace_back(h.m_name, variable_argument(v.m_name));
            guards.push_back(equality(m_bindings.back().second, a));
            break;
        }
        }
    }
    // The parameters outside the head are existential, of their types.
    for (const Term& p : rule.m_params) {
        if (bound(p.m_name) != nullptr)
            continue;
        Term& v = existential.emplace_back(p);
        v.m_name = v.m_value = m_fresh.make(p.m_name);
        m_bindings.emplace_back(p.m_name, variable_argument(v.m_name));
    }

    Formula* body = copy_formula(rule.m_effect, pool);
    substitute(body, existential);
    Formula* result = body;
    if (!guards.empty()) {
        // (and g1 ... gn body), or the guards alone when the body is missing (true).
        Formula* chain = nullptr;
        for (Formula* g : guards)
            chain = pool.make(OP_AND, TermList(), chain, g);
        result = body == nullptr ? chain : pool.make(OP_AND, TermList(), chain, body);
    }
    if (result == nullptr)
        result = pool.make(OP_AND, TermList(), nullptr, nullptr);  // a missing body: true
    if (!existential.empty())
        result = pool.make(OP_EXIST, std::move(existential), result, nullptr);
    return result;
}

void DerivedCompiler::substitute(Formula* body, TermList& existential)
{
    // A quantifier's variables take fresh names within its scope; a variable
    // that nothing binds is existential and takes a fresh name over the body.
    walk(
        body,
        [&](Formula* n) {
            if (is_quantifier(n)) {
                for (Term& v : n->m_vars) {
                    std::string fresh = m_fresh.make(v.m_name);
                    m_bindings.emplace_back(v.m_name, variable_argument(fresh));
                    v.m_value = fresh;
                    v.m_name = std::move(fresh);
                }
                return Step::DESCEND;
            }
            if (n->m_type != OP_ATOM)
                return Step::DESCEND;
            for (Term& a : n->m_args) {
                if (a.m_is_const)
                    continue;
                const Term* value = bound(a.m_name);
                if (value == nullptr) {
                    Term& v = existential.emplace_back(variable_argument(m_fresh.make(a.m_name)));
                    v.m_is_const = true;  // untyped, as a parameter list marks it
                    m_free.emplace_back(a.m_name, variable_argument(v.m_name));
                    value = &m_free.back().second;
                }
                a = *value;
            }
            return Step::SKIP;
        },
        NoHook(),
        [&](Formula* n) {
            if (is_quantifier(n))
                m_bindings.resize(m_bindings.size() - n->m_vars.size());
        });
}

const Term* DerivedCompiler::bound(const std::string& variable) const
{
    for (auto b = m_bindings.rbegin(); b != m_bindings.rend(); ++b)
        if (b->first == variable)
            return &b->second;
    for (const auto& [name, value] : m_free)
        if (name == variable)
            return &value;
    return nullptr;
}

DerivedCompiler::Fit DerivedCompiler::fits(const Term& arg, const Term* param)
{
    if (param == nullptr || param->m_written_types.empty())
        return Fit::YES;
    for (const std::string& t : param->m_written_types)
        if (is_object_type(t))
            return Fit::YES;
    if (arg.m_is_const) {
        if (m_objects.empty()) {
            for (const TermList* list : {&m_reader.m_objects, &m_reader.m_domain.m_constants})
                for (const Term& o : *list)
                    m_objects.emplace(o.m_name, &o);
        }
        const auto object = m_objects.find(arg.m_value);
        return object == m_objects.end() || m_types.type_qualifies(*object->second, *param) ? Fit::YES : Fit::NO;
    }
    // A variable fits when an object of each of its declared types would.
    const Term* variable = declared(arg.m_name);
    Term probe;
    if (variable == nullptr || variable->m_written_types.empty())
        return m_types.type_qualifies(probe, *param) ? Fit::YES : Fit::MAYBE;
    probe.m_types.emplace_back();
    for (const std::string& t : variable->m_written_types) {
        probe.m_types.front().m_name = t;
        if (!m_types.type_qualifies(probe, *param))
            return Fit::MAYBE;
    }
    return Fit::YES;
}

const Term* DerivedCompiler::declared(const std::string& variable) const
{
    for (auto v = m_scope.rbegin(); v != m_scope.rend(); ++v)
        if ((*v)->m_name == variable)
            return *v;
    return nullptr;
}

Formula* DerivedCompiler::equality(const Term& a, const Term& b)
{
    Formula* f = m_reader.pool().make();
    f->m_type = OP_ATOM;
    f->m_pred = m_reader.intern("equal");
    f->m_args.push_back(a);
    f->m_args.push_back(b);
    return f;
}

}  // namespace

bool compile_derived_predicates(Reader& reader, std::string& reason)
{
    if (reader.m_domain.m_derived_defs.empty())
        return true;
    DerivedCompiler compiler(reader);
    if (!compiler.check(reason))
        return false;
    compiler.compile();
    return true;
}

}  // namespace pddl
