// Mutexes of a ground problem: atoms that hold in no state a plan can reach,
// and pairs of atoms that never hold together there. The reachability
// grounder asks them where a step may add and delete one atom at once (a move
// deletes (at ?from) where the agent is and adds it from another place, but
// the agent is never at two places), so that the standard reading's "the add
// wins" splits only the deletes that an add can really meet, and laws whose
// conditions never hold go.
//
// They are proven as one inductive invariant, the greatest fixpoint over the
// candidates: every candidate holds initially, and assuming every candidate
// in the state before a step, each holds after it. Candidates are the atoms
// that no initial state makes true and the pairs of atoms of the laws'
// conditions that no initial state makes true together (the initial formula
// read as the translation reads it: an atom that only positive conjuncts of
// one one-of's alternatives mention holds only when one of those alternatives
// is chosen). After a step that fires a law adding p, in a context (its
// condition with a term of the action's precondition) that the invariant
// allows, an atom q of a pair (p, q) is false when no law that may fire with
// it adds q, and q was false before (the context denies it, or holds an atom
// exclusive with it) or a law that fires whenever q and the context hold
// deletes it. Atoms that no law adds or deletes are exclusive as the initial
// state has them. Atoms that static laws conclude are never candidates.
//
// The proof gives up, leaving no mutex, when it would take more than a budget
// of steps: large problems keep every split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/proposition.h"

namespace pddl {

// How the initial formula mentions the fluents.
struct InitialMentions {
    struct Atom {
        bool possible = false;  // true in some initial state, as far as a scan tells
        int mentions = 0;       // atom nodes of the initial formula
        // The top-level one-of whose alternatives hold it as a positive
        // conjunct (-1: none, -2: several), how often, and in which alternatives.
        int oneof = -1;
        int conjunct_mentions = 0;
        std::vector<int> alternatives;
    };
    std::unordered_map<std::string, Atom> atoms;  // those the formula mentions
    // Statements (or (not a) (not b)) of the top-level conjunction, as (a, b).
    std::vector<std::pair<std::string, std::string>> exclusive_clauses;
};

class Mutexes {
public:
    // fluents: the problem's fluents; actions: the laws of each ground action;
    // statics: the static laws.
    Mutexes(const common::StringList& fluents, const std::vector<common::PropositionList>& actions,
            const common::PropositionList& statics, const InitialMentions& init,
            std::size_t budget = 200'000'000);

    // Whether the literals of a and b together hold in no reachable state.
    bool never_together(const common::StringList& a, const common::StringList& b) const;
    bool proven() const { return m_proven; }
    std::size_t pairs() const { return m_pairs.size(); }

private:
    struct Condition {
        std::vector<int> pos, neg;
    };
    struct Law {
        int action;
        Condition pre;
        std::vector<int> adds, dels;
    };
    static std::uint64_t key(int a, int b)
    {
        return a < b ? (std::uint64_t(a) << 32) | std::uint32_t(b) : (std::uint64_t(b) << 32) | std::uint32_t(a);
    }
    int id(const std::string& name) const;
    Condition condition(const common::StringList& literals) const;
    bool exclusive(int a, int b) const;
    bool initially_exclusive(int a, int b) const;
    // Whether the conjunction of the conditions can hold under the invariant.
    bool allowed(const Condition& a, const Condition* b = nullptr) const;
    // Whether q is false after every firing of a law that adds p.
    bool stays_false_after_adds(int p, int q);
    bool pair_holds(int a, int b) { return stays_false_after_adds(a, b) && stays_false_after_adds(b, a); }
    bool atom_never_holds(int a);

    std::unordered_map<std::string, int> m_ids;
    std::vector<const InitialMentions::Atom*> m_init;  // per fluent, null when never mentioned
    std::unordered_set<std::uint64_t> m_clauses;
    std::vector<char> m_changed;  // per fluent: some law adds or deletes it
    std::vector<Law> m_laws;
    std::vector<std::vector<Condition>> m_preconditions;  // per action: the terms; empty: always
    std::vector<std::vector<int>> m_adders;               // per fluent: laws that add it
    std::vector<std::vector<int>> m_deleters;             // per fluent: laws that delete it
    std::vector<char> m_never;                            // per fluent: proven (or candidate) never true
    std::unordered_set<std::uint64_t> m_pairs;            // proven (or candidate) exclusive pairs
    std::size_t m_budget;
    // Scratch of allowed(): the conditions joined, kept between calls.
    mutable std::vector<int> m_pos, m_neg;
    Condition m_context;  // of stays_false_after_adds()
    bool m_proven = false;
};

}  // namespace pddl
