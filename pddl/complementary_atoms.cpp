/*
 * Finds complementary pairs in three stages. One pass over the laws collects candidates from
 * causal heads that hold a positive literal beside a negative one, and indexes the heads by atom.
 * InitialFacts then reads the initial formula once and answers whether exactly one atom of a pair
 * holds there. The final loop tests each candidate against both and accepts pairs greedily in name
 * order.
 */
#include "pddl/complementary_atoms.h"

#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pddl/dnf.h"
#include "pddl/laws.h"
#include "pddl/walk.h"

namespace pddl {

namespace {

using Pair = std::pair<std::string, std::string>;  // first < second

// Both orders of two atoms give the same key, so sets of pairs need no second lookup.
Pair ordered(std::string a, std::string b)
{
    return a < b ? Pair(std::move(a), std::move(b)) : Pair(std::move(b), std::move(a));
}

std::string atom_of(const std::string& literal)
{
    return literal[0] == '-' ? literal.substr(1) : literal;
}

// The pairs the initial formula makes exclusive and exhaustive.
class InitialFacts {
public:
    explicit InitialFacts(const GroundProblem& problem) : m_closed_false(problem.closed_world_false())
    {
        // Only conjunctions are entered: an atom under a disjunction is not certain, so it counts
        // neither as a fact nor as denied.
        walk(problem.m_init, [&](const Formula* n) {
            if (n->m_type == OP_AND)
                return Step::DESCEND;
            if (n->m_type == OP_ATOM && !is_equality(n))
                (n->m_negated ? m_denied : m_facts).insert(ground_name(*n->m_pred, n->m_args));
            else if (n->m_type == OP_ONEOF)
                add_oneof(n);
            return Step::SKIP;
        });
    }

    bool exactly_one(const Pair& pair) const
    {
        // An atom that is both stated and denied neither holds nor is false, so it proves no pair
        // this way.
        return m_oneofs.count(pair) != 0 || (holds(pair.first) && is_false(pair.second)) ||
               (holds(pair.second) && is_false(pair.first));
    }

private:
    bool holds(const std::string& atom) const { return m_facts.count(atom) != 0 && m_denied.count(atom) == 0; }
    bool is_false(const std::string& atom) const
    {
        return m_facts.count(atom) == 0 && (m_denied.count(atom) != 0 || m_closed_false.count(atom) != 0);
    }

    void add_oneof(const Formula* oneof)
    {
        const std::vector<const Formula*> alts = oneof_alternatives(oneof);
        // With three alternatives two of them could be false together, so no pair of them is
        // exhaustive.
        if (alts.size() != 2)
            return;
        std::string names[2];
        for (int k = 0; k < 2; ++k) {
            const Formula* a = alts[k];
            if (a->m_type != OP_ATOM || a->m_negated || is_equality(a))
                return;
            names[k] = ground_name(*a->m_pred, a->m_args);
        }
        // An atom paired with itself could never have exactly one side true.
        if (names[0] != names[1])
            m_oneofs.insert(ordered(names[0], names[1]));
    }

    common::StringList m_facts, m_denied;
    common::StringList m_closed_false;
    std::set<Pair> m_oneofs;
};

}  // namespace

std::map<std::string, std::string> complementary_atoms(const GroundProblem& problem)
{
    // The causal laws that count, and for each atom the ones whose heads
    // mention it: a pair is checked against those only.
    std::vector<const common::StringList*> heads;
    // The indexes refer to heads, which holds pointers into the problem's laws and skips the laws
    // that do not count.
    std::unordered_map<std::string, std::vector<std::size_t>> laws_of;
    std::set<std::string> derived;
    std::set<Pair> candidates;
    for (const common::Proposition& law : problem.m_propositions) {
        if (law.n_type == common::STATIC) {
            for (const std::string& l : law.effect)
                derived.insert(atom_of(l));
            continue;
        }
        if (law.n_type != common::DYNAMIC || contradictory_head(law))
            continue;
        const std::size_t index = heads.size();
        heads.push_back(&law.effect);
        for (const std::string& l : law.effect) {
            std::vector<std::size_t>& of = laws_of[atom_of(l)];
            // One head's literals are handled together, so comparing with the last index is enough
            // to list a law once per atom.
            if (of.empty() || of.back() != index)
                of.push_back(index);
        }
        for (const std::string& negative : law.effect) {
            if (negative[0] != '-')
                continue;
            // The head {-armed_b1, narmed_b1} proposes (armed_b1, narmed_b1); the test against the
            // negative's own atom keeps out a pair of equal names.
            for (const std::string& positive : law.effect)
                if (positive[0] != '-' && positive != negative.substr(1))
                    candidates.insert(ordered(positive, negative.substr(1)));
        }
    }

    const InitialFacts initial(problem);
    auto is_fluent = [&](const std::string& atom) { return problem.m_fluents.count(atom) != 0; };
    auto linked_in = [](const common::StringList& head, const Pair& pair) {
        auto has = [&](const std::string& literal) { return head.count(literal) != 0; };
        // A head with neither atom passes, as does {p, -q}. The head {p} alone fails for (p, q),
        // since p is caused without -q.
        return has(pair.first) == has("-" + pair.second) && has(pair.second) == has("-" + pair.first);
    };
    std::map<std::string, std::string> dropped_to_kept;
    std::set<std::string> used;
    // Candidates come in sorted order, so of (a, b) and (a, c) the first that passes every test
    // claims a. A rejected pair leaves its atoms free for later ones.
    for (const Pair& pair : candidates) {
        if (used.count(pair.first) != 0 || used.count(pair.second) != 0 || derived.count(pair.first) != 0 ||
            derived.count(pair.second) != 0 || !is_fluent(pair.first) || !is_fluent(pair.second) ||
            !initial.exactly_one(pair))
            continue;
        bool linked = true;
        for (const std::string* atom : {&pair.first, &pair.second})
            for (std::size_t index : laws_of[*atom])
                linked = linked && linked_in(*heads[index], pair);
        if (!linked)
            continue;
        used.insert(pair.first);
        used.insert(pair.second);
        // The pair is ordered, so its second and larger name is the one dropped.
        dropped_to_kept.emplace(pair.second, pair.first);
    }
    return dropped_to_kept;
}

}  // namespace pddl
