/*
 * Turns the one-of effects of an action into explicit sets of outcomes, each mapping conditions to
 * the literals made under them. Extraction finds the outermost one-ofs, multiplies out what lies
 * inside each alternative and stores the distinct results. Two further passes work on these: one
 * moves opposed deterministic effects into the outcomes, the other joins one-ofs that oppose each
 * other. Merging can put a literal beside its complement, so both passes settle merged outcomes
 * with without_contradictions() under the standard reading. Joining replaces the whole vector, so
 * pointers into it do not survive that call.
 */
#include "pddl/nondeterministic_effect.h"

#include <algorithm>
#include <set>

#include "pddl/dnf.h"
#include "pddl/effect_conflicts.h"
#include "pddl/walk.h"

using common::StringList;
using common::StringList2;

namespace pddl {

namespace {

// The outcomes of an effect formula under the condition DNF context (one
// empty term: always). The product of the outcomes of the conjuncts.
std::set<Outcome> outcomes_of(const Formula* f, const StringList2& context, Reading reading);

// The alternatives of a one-of effect, in the order of the text.
std::vector<const Formula*> effect_alternatives(const Formula* oneof)
{
    // The chain under m_left holds the alternatives last to first, one in the m_right of each
    // link: for A, B, C the loop collects C, B, A, and the reversed copy restores the order.
    std::vector<const Formula*> alts;
    for (const Formula* link = oneof->m_left; link != nullptr; link = link->m_left)
        alts.push_back(link->m_right);
    return {alts.rbegin(), alts.rend()};
}

// The condition DNF of a when's body conjoined with the context; in the
// dialect a condition without any literal always holds.
StringList2 when_context(const Formula* when, const StringList2& context, Reading reading)
{
    // The result becomes the context of the when's body, so the condition of a nested when is
    // conjoined with all the outer ones.
    if (reading == Reading::STANDARD)
        return standard_conjunction(context, standard_dnf(when->m_left));
    StringList2 condition = convertf_to_dnf(when->m_left);
    if (condition.empty())
        return context;
    return dnf_conjunction(context, std::move(condition));
}

// Files the literal under each term separately: with terms {a} and {b}, atom p gives p under {a}
// and p under {b}. A context without terms gives an empty outcome.
Outcome literal_outcome(const Formula* atom, const StringList2& context)
{
    Outcome outcome;
    for (const StringList& body : context)
        outcome[body].insert(literal_name(atom));
    return outcome;
}

// Every pairing of an outcome of a with one of b, merged.
std::set<Outcome> product(const std::set<Outcome>& a, const std::set<Outcome>& b)
{
    // Heads under the same body are united, so opposed literals can meet here and stay until
    // without_contradictions(). There are at most |a| times |b| results, fewer when merges
    // coincide, and none if either side is empty.
    std::set<Outcome> result;
    for (const Outcome& x : a) {
        for (const Outcome& y : b) {
            Outcome merged = x;
            for (const auto& [body, head] : y)
                merged[body].insert(head.begin(), head.end());
            result.insert(std::move(merged));
        }
    }
    return result;
}

std::set<Outcome> outcomes_of(const Formula* f, const StringList2& context, Reading reading)
{
    // The conjuncts along the and-chains, each of which is not an and.
    std::set<Outcome> result{Outcome()};
    // The result starts as one empty outcome, the neutral element of product(); an empty set would
    // leave every product empty.
    walk(f, [&](const Formula* n) {
        switch (n->m_type) {
        case OP_AND:
            return Step::DESCEND;
        case OP_ATOM:
            if (!is_equality(n))
                result = product(result, {literal_outcome(n, context)});
            return Step::SKIP;
        case OP_WHEN:
            result = product(result, outcomes_of(n->m_right, when_context(n, context, reading), reading));
            return Step::SKIP;
        case OP_ONEOF: {
            // Alternatives are united while conjuncts are multiplied: (and p (oneof q r)) gives
            // {p, q} and {p, r}, and two sibling one-ofs with 2 and 3 alternatives of one literal
            // each give up to 6 outcomes. The recursion flattens a nested one-of into the same
            // set.
            std::set<Outcome> any;
            for (const Formula* alt : effect_alternatives(n))
                any.merge(outcomes_of(alt, context, reading));
            result = product(result, any);
            return Step::SKIP;
        }
        default:
            // A quantifier without a qualifying object: no effect.
            return Step::SKIP;
        }
    });
    return result;
}

// Drops the conditional effects whose head holds a literal and its
// complement; under the standard reading, its adds win over its deletes first.
Outcome without_contradictions(const Outcome& outcome, Reading reading)
{
    if (reading == Reading::STANDARD) {
        // let_adds_win() takes laws, so the outcome is rewritten as dynamic laws behind an empty,
        // unconditional one, which fills the first place that belongs to the direct effects.
        common::PropositionList laws{common::Proposition{common::DYNAMIC, "", StringList(), StringList()}};
        for (const auto& [body, head] : outcome)
            laws.push_back(common::Proposition{common::DYNAMIC, "", body, head});
        let_adds_win(laws);
        // Laws with equal conditions fall together again here and those left without effects
        // vanish. The dialect branch then drops any head that still holds both signs, so the
        // recursion is one level deep.
        Outcome settled;
        for (const common::Proposition& law : laws)
            if (!law.effect.empty())
                settled[law.precond].insert(law.effect.begin(), law.effect.end());
        return without_contradictions(settled, Reading::DIALECT);
    }
    // Only conditional effects are dropped, not the outcome: one that loses all its entries is
    // returned empty, as the case where nothing changes.
    Outcome kept;
    for (const auto& [body, head] : outcome) {
        bool contradictory = false;
        for (const std::string& l : head)
            contradictory = contradictory || head.count(l[0] == '-' ? l.substr(1) : "-" + l) > 0;
        if (!contradictory && !head.empty())
            kept.emplace(body, head);
    }
    return kept;
}

// Calls on_oneof(oneof, context) for each one-of that is not inside another.
template <class OnOneof>
void for_each_oneof(const Formula* f, const StringList2& context, Reading reading, OnOneof&& on_oneof)
{
    walk(f, [&](const Formula* n) {
        if (n->m_type == OP_ONEOF) {
            // Inner one-ofs are left to outcomes_of(), which works them into the outcomes of the
            // outer one; descending here would report them a second time.
            on_oneof(n, context);
            return Step::SKIP;
        }
        if (n->m_type == OP_WHEN) {
            for_each_oneof(n->m_right, when_context(n, context, reading), reading, on_oneof);
            return Step::SKIP;
        }
        return n->m_type == OP_AND ? Step::DESCEND : Step::SKIP;
    });
}

}  // namespace

void add_nondeterministic_effects(const Formula* effect, const std::string& action,
                                  std::vector<NondeterministicEffect>& effects, Reading reading)
{
    // The starting context is one empty term, meaning always. A list without terms would leave
    // literal_outcome() no body to file literals under.
    for_each_oneof(effect, StringList2{StringList()}, reading, [&](const Formula* oneof, const StringList2& context) {
        // Being a set, it counts alternatives that settle to the same outcome once, and the stored
        // order is that of the set, not of the text.
        std::set<Outcome> outcomes;
        for (const Formula* alt : effect_alternatives(oneof))
            for (const Outcome& o : outcomes_of(alt, context, reading))
                outcomes.insert(without_contradictions(o, reading));
        NondeterministicEffect& e = effects.emplace_back();
        e.m_action = action;
        e.m_outcomes.assign(outcomes.begin(), outcomes.end());
    });
}

// Moves deterministic literals that some outcome opposes into the outcomes, so that both are
// settled together. If a law adds p and the outcomes are {-p} and {q}, p leaves the law and the
// outcomes become {-p, p} and {p, q} before settling. With first equal to last only the cleanup at
// the end runs.
void settle_with_outcomes(common::PropositionList& laws, NondeterministicEffect* first, NondeterministicEffect* last)
{
    auto atom_of = [](const std::string& literal) { return literal[0] == '-' ? literal.substr(1) : literal; };
    for (NondeterministicEffect* e = first; e != last; ++e) {
        // The literals that some outcome makes, by sign.
        std::set<std::string> added, deleted;
        for (const Outcome& o : e->m_outcomes)
            for (const auto& [body, head] : o)
                for (const std::string& literal : head)
                    (literal[0] == '-' ? deleted : added).insert(atom_of(literal));
        std::vector<std::pair<StringList, std::string>> moved;
        for (common::Proposition& law : laws) {
            if (law.n_type != common::DYNAMIC)
                continue;
            for (auto it = law.effect.begin(); it != law.effect.end();) {
                const bool opposed = (*it)[0] == '-' ? added.count(atom_of(*it)) != 0 : deleted.count(*it) != 0;
                if (!opposed) {
                    ++it;
                    continue;
                }
                moved.emplace_back(law.precond, *it);
                // Erased at once, so a literal goes to the first one-of that opposes it and later
                // ones no longer find it in the laws.
                it = law.effect.erase(it);
            }
        }
        if (moved.empty())
            continue;
        std::set<Outcome> settled;
        // The law's effect does not depend on the choice, so it goes into every outcome, also
        // those that do not mention its atom, and keeps its condition as the key.
        for (const Outcome& o : e->m_outcomes) {
            Outcome with = o;
            for (const auto& [condition, literal] : moved)
                with[condition].insert(literal);
            settled.insert(without_contradictions(with, Reading::STANDARD));
        }
        e->m_outcomes.assign(settled.begin(), settled.end());
    }
    // Laws left without effects go, but for the first, the direct effects.
    bool direct = true;
    // For dynamic laws with effects {}, {} and {q}, the first is kept though empty, the second is
    // erased and the third stays. Laws of other kinds are passed over.
    for (auto law = laws.begin(); law != laws.end();) {
        const bool dynamic = law->n_type == common::DYNAMIC;
        if (dynamic && !direct && law->effect.empty()) {
            law = laws.erase(law);
            continue;
        }
        direct = direct && !dynamic;
        ++law;
    }
}

// Merges one-ofs of one action where one adds an atom that another deletes. On false, effects is
// unchanged, because the joined list replaces it only at the end.
bool join_opposed_oneofs(std::vector<NondeterministicEffect>& effects, std::size_t most)
{
    auto atoms = [](const NondeterministicEffect& e, bool deletes) {
        std::set<std::string> out;
        for (const Outcome& o : e.m_outcomes)
            for (const auto& [body, head] : o)
                for (const std::string& literal : head)
                    if ((literal[0] == '-') == deletes)
                        out.insert(deletes ? literal.substr(1) : literal);
        return out;
    };
    // The atoms each one-of adds and deletes, taken once.
    std::vector<std::set<std::string>> adds, dels;
    for (const NondeterministicEffect& e : effects) {
        adds.push_back(atoms(e, false));
        dels.push_back(atoms(e, true));
    }
    auto meet = [](const std::set<std::string>& x, const std::set<std::string>& y) {
        return std::any_of(x.begin(), x.end(), [&](const std::string& s) { return y.count(s) != 0; });
    };
    auto opposed = [&](std::size_t a, std::size_t b) {
        return meet(adds[a], dels[b]) || meet(dels[a], adds[b]);
    };
    std::vector<NondeterministicEffect> joined;
    std::vector<char> taken(effects.size(), 0);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (taken[i])
            continue;
        // The one-ofs of this action that reach i through opposed pairs.
        std::vector<std::size_t> part{i};
        taken[i] = 1;
        // The group grows while it is scanned, so chains are followed: if 0 adds p, 1 deletes p
        // and adds q, and 2 deletes q, all three join although 0 and 2 share no atom. Starting at
        // i + 1 is enough, since every earlier index is already taken.
        for (std::size_t k = 0; k < part.size(); ++k)
            for (std::size_t j = i + 1; j < effects.size(); ++j)
                if (!taken[j] && effects[j].m_action == effects[i].m_action && opposed(part[k], j)) {
                    taken[j] = 1;
                    part.push_back(j);
                }
        std::sort(part.begin(), part.end());
        std::set<Outcome> outcomes(effects[part[0]].m_outcomes.begin(), effects[part[0]].m_outcomes.end());
        for (std::size_t k = 1; k < part.size(); ++k) {
            const std::set<Outcome> next(effects[part[k]].m_outcomes.begin(), effects[part[k]].m_outcomes.end());
            // Bounds the pairings before they are built, not counting that equal ones merge. With
            // most = 6, sizes 2 and 3 pass; if they give 6 distinct outcomes, a third one-of with
            // 2 asks for 12 and fails.
            if (outcomes.size() * next.size() > most)
                return false;
            outcomes = product(outcomes, next);
        }
        NondeterministicEffect& e = joined.emplace_back();
        e.m_action = effects[i].m_action;
        std::set<Outcome> settled;
        // Only a joined group can have gained new clashes; a one-of that stays alone keeps its
        // outcomes as they were.
        for (const Outcome& o : outcomes)
            settled.insert(part.size() > 1 ? without_contradictions(o, Reading::STANDARD) : o);
        e.m_outcomes.assign(settled.begin(), settled.end());
    }
    effects = std::move(joined);
    return true;
}

bool has_nondeterministic_effect(const Formula* effect)
{
    // The walk stops at the first one-of and descends into every other node, without tracking
    // conditions as for_each_oneof() does.
    return !walk(effect, [](const Formula* n) { return n->m_type == OP_ONEOF ? Step::STOP : Step::DESCEND; });
}

}  // namespace pddl
