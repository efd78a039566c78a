/*
 * Proves by elimination which fluents are false in every reachable state and which pairs never
 * hold together, then answers queries from what survived. The constructor does all the proving: it
 * numbers the fluents, turns the laws into sorted id lists, picks candidates from the initial
 * state and drops them pass by pass. The step tests and the later queries share allowed() and
 * exclusive(), which read m_never and m_pairs; during the proof these hold assumptions, afterwards
 * facts. Only m_proven tells the two apart, so never_together() looks at it first.
 */
#include "pddl/mutexes.h"

#include <algorithm>

using common::Proposition;
using common::PropositionList;
using common::StringList;

namespace pddl {

namespace {

bool holds(const std::vector<int>& sorted, int x) { return std::binary_search(sorted.begin(), sorted.end(), x); }

}  // namespace

// Keeps pointers into init.atoms that exclusive() may still follow after construction, so the
// caller's InitialMentions has to outlive this object. An early return leaves m_proven false, and
// every later query then answers false.
Mutexes::Mutexes(const StringList& fluents, const std::vector<PropositionList>& actions, const PropositionList& statics,
                 const InitialMentions& init, std::size_t budget)
    : m_budget(budget)
{
    // The next id is the current size of the map, so a repeated name adds nothing and the ids stay
    // dense from 0 to n - 1.
    for (const std::string& f : fluents)
        m_ids.emplace(f, static_cast<int>(m_ids.size()));
    const std::size_t n = m_ids.size();
    m_init.assign(n, nullptr);
    for (const auto& [name, atom] : init.atoms)
        if (const int i = id(name); i >= 0)
            m_init[i] = &atom;
    for (const auto& [a, b] : init.exclusive_clauses)
        if (id(a) >= 0 && id(b) >= 0)
            m_clauses.insert(key(id(a), id(b)));

    // Literals that name no fluent leave the laws unread: nothing is proven.
    bool readable = true;
    // The lists are sorted because binary_search and set_union require it. A repeated literal may
    // stay in a list without harm, since exclusive() never sets an atom against itself.
    auto ids_of = [&](const StringList& literals, std::vector<int>& pos, std::vector<int>& neg) {
        for (const std::string& l : literals) {
            const int i = id(l[0] == '-' ? l.substr(1) : l);
            if (i < 0)
                readable = false;
            else
                (l[0] == '-' ? neg : pos).push_back(i);
        }
        std::sort(pos.begin(), pos.end());
        std::sort(neg.begin(), neg.end());
    };
    m_changed.assign(n, 0);
    m_adders.assign(n, {});
    m_preconditions.assign(actions.size(), {});
    m_deleters.assign(n, {});
    std::vector<char> in_conditions(n, 0);
    for (std::size_t a = 0; a < actions.size(); ++a) {
        for (const Proposition& law : actions[a]) {
            if (law.n_type == common::EXECUTABILITY) {
                // Each executability law is one alternative term of the precondition; the step
                // tests try every term separately.
                Condition& c = m_preconditions[a].emplace_back();
                ids_of(law.precond, c.pos, c.neg);
                for (int x : c.pos)
                    in_conditions[x] = 1;
                continue;
            }
            if (law.n_type != common::DYNAMIC)
                continue;
            Law l{static_cast<int>(a), {}, {}, {}};
            ids_of(law.precond, l.pre.pos, l.pre.neg);
            ids_of(law.effect, l.adds, l.dels);
            for (int x : l.pre.pos)
                in_conditions[x] = 1;
            for (int x : l.adds) {
                m_changed[x] = 1;
                m_adders[x].push_back(static_cast<int>(m_laws.size()));
            }
            for (int x : l.dels) {
                m_changed[x] = 1;
                m_deleters[x].push_back(static_cast<int>(m_laws.size()));
            }
            m_laws.push_back(std::move(l));
        }
    }
    // Atoms in static heads, of either sign, count as changed and stay out of both kinds of
    // candidate, so no exclusion is ever assumed for them.
    std::vector<char> concluded(n, 0);
    for (const Proposition& law : statics) {
        for (const std::string& l : law.effect) {
            const int i = id(l[0] == '-' ? l.substr(1) : l);
            if (i < 0)
                readable = false;
            else
                concluded[i] = m_changed[i] = 1;
        }
    }
    if (!readable)
        return;

    // The candidates.
    m_never.assign(n, 0);
    for (std::size_t x = 0; x < n; ++x)
        m_never[x] = !concluded[x] && (m_init[x] == nullptr || !m_init[x]->possible);
    std::vector<int> condition_atoms;
    for (std::size_t x = 0; x < n; ++x)
        if (in_conditions[x] && !concluded[x])
            condition_atoms.push_back(static_cast<int>(x));
    // The number of unordered pairs. With the default budget the limit is 12,500,000: 5000 atoms
    // give 12,497,500 and go on, 5001 give 12,502,500 and end the attempt before any pair is
    // stored.
    const std::size_t candidates = condition_atoms.size() * (condition_atoms.size() - (condition_atoms.empty() ? 0 : 1)) / 2;
    if (candidates > m_budget / 16)
        return;
    for (std::size_t i = 0; i < condition_atoms.size(); ++i)
        for (std::size_t j = i + 1; j < condition_atoms.size(); ++j) {
            const int a = condition_atoms[i], b = condition_atoms[j];
            // A pair that no law touches needs no proof; exclusive() reads it straight from the
            // initial state.
            if ((m_changed[a] || m_changed[b]) && initially_exclusive(a, b))
                m_pairs.insert(key(a, b));
        }

    // The greatest fixpoint: drop what a step may break, until nothing goes.
    std::vector<std::uint64_t> order(m_pairs.begin(), m_pairs.end());
    // A sorted copy is walked because entries are erased from m_pairs on the way, and the order of
    // the tests then does not depend on hashing.
    std::sort(order.begin(), order.end());
    // Dropping a candidate weakens the assumption under which others passed, so only a pass that
    // drops nothing proves the rest. Nothing is put back, so the loop ends.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (std::size_t x = 0; x < n; ++x) {
            if (m_never[x] && !atom_never_holds(static_cast<int>(x))) {
                m_never[x] = 0;
                dropped = true;
            }
        }
        for (std::uint64_t k : order) {
            if (m_pairs.count(k) == 0)
                continue;
            // The high half of a key is the smaller id: the pair (7, 3) is stored as 3 << 32 | 7
            // and comes back as 3 and 7.
            if (!pair_holds(static_cast<int>(k >> 32), static_cast<int>(k & 0xffffffffu))) {
                m_pairs.erase(k);
                dropped = true;
            }
        }
        // Charges stop at 0 instead of wrapping, so 0 means used up, and even a pass that dropped
        // nothing is then discarded.
        if (m_budget == 0) {
            // Out of budget: nothing is proven.
            m_pairs.clear();
            m_never.assign(n, 0);
            return;
        }
    }
    m_proven = true;
}

int Mutexes::id(const std::string& name) const
{
    const auto found = m_ids.find(name);
    return found == m_ids.end() ? -1 : found->second;
}

bool Mutexes::initially_exclusive(int a, int b) const
{
    const InitialMentions::Atom* ia = m_init[a];
    const InitialMentions::Atom* ib = m_init[b];
    if (ia == nullptr || !ia->possible || ib == nullptr || !ib->possible)
        return true;
    if (m_clauses.count(key(a, b)) != 0)
        return true;
    // Both atoms must come from the same one-of and from nowhere else, or another mention could
    // make one true beside the other. With a only in alternative 0 and b only in alternative 1
    // they are exclusive; if both are in alternative 0 they are not.
    if (ia->oneof < 0 || ia->oneof != ib->oneof || ia->conjunct_mentions != ia->mentions ||
        ib->conjunct_mentions != ib->mentions)
        return false;
    // Only the chosen alternative makes them true: never one that holds both.
    for (int alt : ia->alternatives)
        if (std::find(ib->alternatives.begin(), ib->alternatives.end(), alt) != ib->alternatives.end())
            return false;
    return true;
}

bool Mutexes::exclusive(int a, int b) const
{
    if (a == b)
        return false;
    if (m_never[a] || m_never[b])
        return true;
    if (!m_changed[a] && !m_changed[b])
        return initially_exclusive(a, b);
    // A pair that was never a candidate, for instance because one atom is in no positive
    // condition, is absent here and counts as able to hold together.
    return m_pairs.count(key(a, b)) != 0;
}

// Looks for a conflict between literals: a positive atom that never holds, one that is also
// denied, or two exclusive positives. True means that no conflict was found, not that such a state
// exists.
bool Mutexes::allowed(const Condition& a, const Condition* b) const
{
    auto join = [&](const std::vector<int>& x, const std::vector<int>* y, std::vector<int>& into) -> const std::vector<int>& {
        if (y == nullptr || y->empty())
            return x;
        into.clear();
        std::set_union(x.begin(), x.end(), y->begin(), y->end(), std::back_inserter(into));
        return into;
    };
    const std::vector<int>& pos = join(a.pos, b != nullptr ? &b->pos : nullptr, m_pos);
    const std::vector<int>& neg = join(a.neg, b != nullptr ? &b->neg : nullptr, m_neg);
    for (std::size_t i = 0; i < pos.size(); ++i) {
        if (m_never[pos[i]] || holds(neg, pos[i]))
            return false;
        for (std::size_t j = i + 1; j < pos.size(); ++j)
            if (exclusive(pos[i], pos[j]))
                return false;
    }
    return true;
}

// One adder of x whose condition, joined with a term of its action, passes allowed() sinks the
// candidate. A law that needs x in order to add x does not, because x is assumed false before the
// step.
bool Mutexes::atom_never_holds(int x)
{
    // A single empty condition stands in for the terms of an action without executability laws, so
    // the inner loop still runs once.
    static const std::vector<Condition> always(1);
    for (int l : m_adders[x]) {
        const Law& law = m_laws[l];
        const std::vector<Condition>& terms = m_preconditions[law.action].empty() ? always : m_preconditions[law.action];
        for (const Condition& e : terms) {
            m_budget -= std::min<std::size_t>(m_budget, 1 + law.pre.pos.size() * law.pre.pos.size());
            if (allowed(law.pre, &e))
                return false;
        }
    }
    return true;
}

// Fails on the first context in which q could be true afterwards, and returns true when nothing
// adds p. It covers one direction only; pair_holds() asks again with p and q swapped.
bool Mutexes::stays_false_after_adds(int p, int q)
{
    static const std::vector<Condition> always(1);
    for (int l : m_adders[p]) {
        const Law& law = m_laws[l];
        const std::vector<Condition>& terms = m_preconditions[law.action].empty() ? always : m_preconditions[law.action];
        for (const Condition& e : terms) {
            Condition& context = m_context;
            context.pos.clear();
            context.neg.clear();
            std::set_union(law.pre.pos.begin(), law.pre.pos.end(), e.pos.begin(), e.pos.end(),
                           std::back_inserter(context.pos));
            std::set_union(law.pre.neg.begin(), law.pre.neg.end(), e.neg.begin(), e.neg.end(),
                           std::back_inserter(context.neg));
            if (!allowed(context))
                continue;
            // No law that may fire alongside adds q.
            for (int l3 : m_adders[q]) {
                m_budget -= std::min<std::size_t>(m_budget, 1 + context.pos.size() * context.pos.size());
                // The law itself is among those tried: when it adds both p and q, its own
                // condition joined to the context passes and the pair falls.
                if (m_laws[l3].action == law.action && allowed(context, &m_laws[l3].pre))
                    return false;
            }
            // q was false before, or goes.
            bool was_false = holds(context.neg, q);
            // When p is already in the context, the assumed pair (p, q) is enough to make q false
            // before the step.
            for (std::size_t i = 0; i < context.pos.size() && !was_false; ++i)
                was_false = exclusive(context.pos[i], q);
            if (was_false)
                continue;
            bool deleted = false;
            for (int l2 : m_deleters[q]) {
                const Law& d = m_laws[l2];
                if (d.action != law.action)
                    continue;
                // Only the case where q held before is left, so a deleter may require q although
                // the context lacks it. With r in the context, a deleter with condition {q, r} is
                // implied; one that also needs s, not in the context, is not.
                bool implied = true;
                for (int x : d.pre.pos)
                    implied = implied && (x == q || holds(context.pos, x));
                for (int x : d.pre.neg)
                    implied = implied && holds(context.neg, x);
                if (implied) {
                    deleted = true;
                    break;
                }
            }
            m_budget -= std::min<std::size_t>(m_budget, m_deleters[q].size());
            if (!deleted)
                return false;
        }
    }
    return true;
}

// Unknown names are skipped, which only weakens the condition: a conflict among the remaining
// literals is also one of the full list.
Mutexes::Condition Mutexes::condition(const StringList& literals) const
{
    Condition c;
    for (const std::string& l : literals) {
        const int i = id(l[0] == '-' ? l.substr(1) : l);
        if (i >= 0)
            (l[0] == '-' ? c.neg : c.pos).push_back(i);
    }
    std::sort(c.pos.begin(), c.pos.end());
    std::sort(c.neg.begin(), c.neg.end());
    return c;
}

// False means only that no conflict was proven, so a caller may act on true alone.
bool Mutexes::never_together(const StringList& a, const StringList& b) const
{
    if (!m_proven)
        return false;
    const Condition ca = condition(a);
    const Condition cb = condition(b);
    return !allowed(ca, &cb);
}

}  // namespace pddl
