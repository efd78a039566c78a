// The reachability grounder's binding join: the bindings of a schema that
// matter are found by joining the atoms one disjunct needs with the atoms
// reached so far, indexed by predicate, argument and object; each new binding
// becomes relaxed operators of the exploration.
#include "pddl/reachability_grounding.h"

#include <algorithm>

namespace pddl {

// Plans the order in which a schema's atoms are matched, then finds its bindings depth first and
// turns each new one into operators. add_alternatives runs before join, which takes one level per
// planned atom; bind_rest then fills the parameters no atom fixed, and binding_found filters and
// emits. The levels share m_binding, where -1 means unbound, and each undoes what it bound before
// it returns. Arguments are coded in one int: an object index when not negative, else -1 - k for
// parameter k, so -3 is parameter 2.
void ReachabilityGrounder::add_alternatives(int index)
{
    Schema& schema = m_schemas[index];
    if (!schema.valid)
        return;
    // The atoms a binding that matters needs: one precondition disjunct, and
    // when every effect is conditional, one disjunct of one condition too.
    std::vector<std::vector<int>> needs;
    // A schema with an unconditional effect matters as soon as its precondition holds, so its
    // conditions add nothing to the needs.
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
        // A precondition and a condition may share an atom; sorting brings equal indices together
        // so that unique drops the repeat and it is joined once.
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
                // One fixed argument outweighs up to 999 new ones. With nothing bound, an atom of
                // one object and one parameter scores 999 and goes before one of two parameters,
                // which scores -2.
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

// Matches the atom at this depth and recurses for the next. An alternative without atoms goes
// straight to bind_rest, which then tries whole domains.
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
        // The list picked only narrows the search: it guarantees one argument at most, so the loop
        // below still compares them all.
        const std::vector<int>& list = by_arg[i][value];
        if (list.size() < candidates->size())
            candidates = &list;
    }
    // The length is read once and entries are taken by index, so facts appended to the list during
    // the recursion are not visited by this loop.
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
            // A parameter that occurs twice in the atom is bound at its first place and compared
            // at its second: for arguments -1, -1 and the fact (3, 4), parameter 0 becomes 3 and
            // then fails against 4.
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
        // Runs after a failed match too, since a mismatch can come after some parameters were
        // already bound.
        while (m_tuple.size() > mark) {
            m_binding[m_tuple.back()] = -1;
            m_tuple.pop_back();
        }
    }
}

// Tries every combination of domain objects for the parameters still unbound. An empty domain
// yields no binding, and the reset at the end lets the caller find the parameter unbound again.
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
    // Equalities are tested before the binding is recorded, so a rejected one leaves no fact. With
    // both sides bound to 4, a negated equality has same and negated both true and the binding is
    // dropped.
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
    // The schema must be an element of m_schemas, as its index comes from its address. Bindings
    // are stored as facts under numbers past the real predicates: with 10 predicates, schema 2
    // uses 12.
    const int index = static_cast<int>(&schema - m_schemas.data());
    bool fresh;
    const int binding = new_fact(static_cast<int>(m_pred_names.size()) + index, m_binding.data(), schema.params, fresh);
    // Several alternatives can lead to the same binding; only the first arrival creates operators.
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
    // Every disjunct gets an operator, not just the one that led here, as the binding may be
    // reached more cheaply through another.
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
        // Effects depend on the binding fact instead of repeating the precondition, so 2 disjuncts
        // and 3 conditions make 5 operators, not 6.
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

// Needs a complete binding, since an unbound parameter would put -1 among the arguments. It
// overwrites m_args, so the result must not depend on that buffer afterwards.
int ReachabilityGrounder::instance_atom(const Schema& schema, int lifted)
{
    const LiftedAtom& atom = schema.atoms[lifted];
    m_args.clear();
    for (int a : atom.args)
        m_args.push_back(a >= 0 ? a : m_binding[-1 - a]);
    bool fresh;
    return new_fact(atom.pred, m_args.data(), static_cast<int>(m_args.size()), fresh);
}

}  // namespace pddl
