// The reachability grounder's add/delete conflicts. Under the standard reading
// an add of an atom wins over a delete of it in the same step, and a delete
// keeps only the states where no add of its atom fires (let_adds_win). The
// mutexes of the problem (pddl/mutexes.h) tell which adds can never meet the
// delete, so that only real conflicts split it, and which conditional laws
// can never fire, which go.
#include "pddl/reachability_grounding.h"

#include "pddl/effect_conflicts.h"
#include "pddl/mutexes.h"

using common::PropositionList;
using common::StringList;

namespace pddl {

void ReachabilityGrounder::settle_conflicts()
{
    InitialMentions init;
    for (const auto& [name, f] : m_fluent_facts) {
        if (m_init_mentions[f] == 0 && (m_init_bits[f] & (INIT_POSITIVE | INIT_INSIDE)) == 0)
            continue;
        InitialMentions::Atom& atom = init.atoms[name];
        atom.possible = (m_init_bits[f] & (INIT_POSITIVE | INIT_INSIDE)) != 0;
        atom.mentions = m_init_mentions[f];
        atom.oneof = m_init_oneof[f];
        atom.conjunct_mentions = m_init_conjunct_mentions[f];
        atom.alternatives = m_init_alternatives[f];
    }
    std::unordered_map<int, const std::string*> names;
    for (const auto& [name, f] : m_fluent_facts)
        names.emplace(f, &name);
    for (const auto& [a, b] : m_init_exclusive)
        if (names.count(a) != 0 && names.count(b) != 0)
            init.exclusive_clauses.emplace_back(*names[a], *names[b]);

    const Mutexes mutexes(m_problem.m_fluents, m_action_laws, m_problem.m_propositions, init);
    const StringList always;
    auto never_together = [&](const StringList& a, const StringList& b) { return mutexes.never_together(a, b); };
    for (PropositionList& laws : m_action_laws) {
        // A conditional law whose condition never holds never fires.
        bool direct = true;
        for (auto law = laws.begin(); law != laws.end();) {
            if (law->n_type != common::DYNAMIC) {
                ++law;
                continue;
            }
            if (!direct && mutexes.never_together(law->precond, always))
                law = laws.erase(law);
            else
                ++law;
            direct = false;
        }
        let_adds_win(laws, never_together);
        m_problem.m_propositions.splice(m_problem.m_propositions.end(), laws);
    }
    m_action_laws.clear();
}

}  // namespace pddl
