// The reachability grounder's relaxed exploration: facts (ground atoms and
// bindings) in one id space, relaxed operators over flat arrays that fire
// when their last precondition is reached, and the rounds of joins that run
// until no new atom is reached.
#include "pddl/reachability_grounding.h"

namespace pddl {

// The per-fact arrays are indexed by fact id and grow here in step with m_facts, so facts have to
// be made through this method, and a further per-fact array needs its line here.
int ReachabilityGrounder::new_fact(int key, const int* args, int n, bool& fresh)
{
    const int id = m_facts.insert(key, args, n, fresh);
    if (fresh) {
        m_reached.push_back(0);
        m_deleted.push_back(0);
        m_init_bits.push_back(0);
        m_init_mentions.push_back(0);
        m_init_oneof.push_back(-1);
        m_init_conjunct_mentions.push_back(0);
        m_init_alternatives.emplace_back();
        m_in_goal.push_back(0);
        m_watchers.emplace_back();
    }
    return id;
}

void ReachabilityGrounder::explore()
{
    m_reached_of.assign(m_pred_names.size(), {});
    m_reached_by_arg.assign(m_pred_names.size(), {});
    // Starts from the atoms that may hold at first: stated outright, or mentioned inside a
    // conjunct that is no plain atom. One that is just negated as a conjunct is left out.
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
            // Runs to the end even after a change, to bring seen up to date before the join; atoms
            // reached during the join then count as new in the next round. The lists just grow, so
            // sizes are enough: seen 3 and now 5 means two new atoms.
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

void ReachabilityGrounder::add_op()
{
    const int op = static_cast<int>(m_op_need.size());
    int need = 0;
    // Counting and watching go in step, so a fact listed twice is also counted down twice. With 2
    // adds and 1 delete from offset 10 on, begin is 10, mid 12 and end 13.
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
        // A delete is just noted, so that classify() does not fold the atom to true; the atom
        // stays reached.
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
        // reach() queues a fact once, so its watchers are needed just this time.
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
    // Made on first use with one list per object, so no object may be added after that. An atom
    // with the objects 4 and 7 is entered in by_arg[0][4] and by_arg[1][7].
    while (static_cast<int>(by_arg.size()) < n)
        by_arg.emplace_back(m_object_names.size());
    const int* args = m_facts.args(fact);
    for (int i = 0; i < n; ++i)
        by_arg[i][args[i]].push_back(fact);
}

}  // namespace pddl
