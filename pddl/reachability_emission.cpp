// From the reachability grounder's exploration to the ground problem: which
// atoms stay fluents and which fold to constants, the laws of every reached
// binding with the folded literals taken out, and the folding of the initial
// formula.
#include "pddl/reachability_grounding.h"

#include <algorithm>
#include <utility>

#include "pddl/dnf.h"
#include "pddl/effect_conflicts.h"
#include "pddl/walk.h"

using common::Proposition;
using common::StringList;
using common::StringList2;

namespace pddl {

namespace {

// The boundaries between terms are lost: {{a, b}, {c}} gives {a, b, c}. That suits rule heads and
// direct effects, where the literals are wanted together, but not conditions.
StringList union_of(const StringList2& dnf)
{
    StringList all;
    for (const StringList& term : dnf)
        all.insert(term.begin(), term.end());
    return all;
}

}  // namespace

bool ReachabilityGrounder::declared(int atom) const
{
    // The types in :predicates restrict nothing (the standard reading): an
    // atom of a declared predicate with its arity is one, whatever its objects.
    const TermList* params = m_pred_params[m_facts.key(atom)];
    return params != nullptr && static_cast<int>(params->size()) == m_facts.arity(atom);
}

void ReachabilityGrounder::classify()
{
    // Atoms of an undeclared predicate, or of another arity, are left as
    // they are written; the translation reports them as it does for the
    // full grounding.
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
            m_fluent_facts.emplace(name, f);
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
            m_fluent_facts.emplace(name, f);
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
    settle_conflicts();
}

// Takes out the literals on constant atoms. For a condition, false means that it cannot hold; the
// list may then be only partly folded, and callers discard it. For an effect the result is always
// true.
bool ReachabilityGrounder::fold(StringList& literals, bool effect) const
{
    for (auto it = literals.begin(); it != literals.end();) {
        const bool negative = (*it)[0] == '-';
        auto folded = m_folded.find(negative ? it->substr(1) : *it);
        if (folded == m_folded.end()) {
            ++it;
            continue;
        }
        // The literal is false when the atom's value equals its negation flag: for an atom folded
        // to false, p gives false == false and fails, while -p gives false == true and is merely
        // dropped.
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
        emit_rule(s, name);
        return;
    }
    common::PropositionList laws;
    if (!executability_laws(s, name, laws))
        return;  // never executable
    if (!dynamic_laws(s, name, laws))
        return;  // changes nothing in any state

    GroundAction& action = m_problem.m_actions.emplace_back();
    action.m_name = name;
    action.m_schema = s.m_name;
    for (const Term& p : s.m_params)
        action.m_objects.push_back(p.m_value);
    m_action_laws.push_back(std::move(laws));
}

void ReachabilityGrounder::emit_rule(const Structure& s, const std::string& name)
{
    // The head is the precondition's atom, the body the effect.
    Proposition law;
    law.n_type = common::STATIC;
    law.act_name = name;
    law.effect = union_of(convertf_to_dnf(s.m_precondition));
    fold(law.effect, true);
    StringList2 body = convertf_to_dnf(s.m_effect);
    // An empty DNF is read as no condition. Without this empty term the loop would emit no law for
    // a rule that holds unconditionally.
    if (body.empty())
        body.insert(StringList());
    for (const StringList& term : body) {
        // Each disjunct gives a law with the same head: {{a}, {b, c}} gives one law for a and one
        // for b and c.
        law.precond = term;
        if (fold(law.precond, false))
            m_problem.m_propositions.push_back(law);
    }
}

bool ReachabilityGrounder::executability_laws(const Structure& s, const std::string& name,
                                              common::PropositionList& laws) const
{
    if (s.m_precondition == nullptr)
        return true;
    const StringList2 dnf = standard_dnf(s.m_precondition);
    if (dnf == StringList2{StringList()})
        return true;  // always executable
    for (const StringList& term : dnf) {
        Proposition exec;
        exec.n_type = common::EXECUTABILITY;
        exec.act_name = name;
        exec.precond = term;
        if (fold(exec.precond, false))
            laws.push_back(std::move(exec));
    }
    return !laws.empty();
}

bool ReachabilityGrounder::dynamic_laws(const Structure& s, const std::string& name,
                                        common::PropositionList& laws) const
{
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
        const StringList2 conditions = standard_dnf(n->m_left);  // no term: never fires
        const StringList2 effects = convertf_to_dnf(n->m_right);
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
    return changes;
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
            // For an atom folded to true, p becomes a plain equality, which holds, and its
            // negation a negated one. For an atom folded to false, p becomes negated and its
            // negation plain.
            n->m_negated = folded->second == n->m_negated;
            n->m_pred = m_equal;
            n->m_args.clear();
        }
        return Step::SKIP;
    });
}

}  // namespace pddl
