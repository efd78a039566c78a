/*
 * Estimates how many actions a state or belief state is from the goal by planning in a relaxed
 * task, where a fact once reached stays reached. The constructor turns the domain into that task a
 * single time; each estimate then explores forward from the literals that hold and extracts a plan
 * backward from the goal clauses. Members of a belief state are either merged into the literals
 * they share or evaluated one by one, with their results kept for later calls. The exploration and
 * extraction objects are shared scratch, so an extraction must directly follow the exploration it
 * reads.
 */
#include "dnfplan/ff/relaxed_plan.h"

#include <algorithm>

namespace dnf {

using relaxation::NONE;
using relaxation::next_round;

// build_task runs inside the initializer list and fills m_goal_facts and m_case_facts, so both
// must be declared ahead of m_task; members initialized after it would lose what it stored.
RelaxedPlan::RelaxedPlan(const Domain* domain, Aggregate aggregate)
    : m_aggregate(aggregate),
      m_task(build_task(*domain)),
      m_exploration(m_task),
      m_extraction(m_task, domain->get_actions()->size())
{
    m_helpful.assign(domain->get_actions()->size(), 0);
    m_known.resize(domain->get_literal_count());
}

// Literals serve as facts under their own numbers, and or-facts and and-facts are added on top for
// clauses and conditions. A goal clause becomes an or-fact, reached through one of its literals.
relaxation::RelaxedTask RelaxedPlan::build_task(const Domain& domain)
{
    const std::size_t literals = domain.get_literal_count();
    relaxation::RelaxedTask task(literals);
    std::vector<Fact> facts;
    for (const Literals& clause : *domain.get_gd()) {
        facts.assign(clause.begin(), clause.end());
        m_goal_facts.push_back(task.add_or(facts));
    }
    // The impossibility or-facts of each action; an action with an empty
    // impossibility condition is never possible and has no units.
    const ActionList& actions = *domain.get_actions();
    std::vector<char> never(actions.size(), 0);
    // Each range is a half-open pair of indices into ruled_out, not pointers, since that vector is
    // still growing.
    std::vector<Range> ruled_out_of(actions.size());
    std::vector<Fact> ruled_out;
    for (std::size_t a = 0; a < actions.size(); ++a) {
        const std::vector<LiteralList>& conditions = actions[a].get_imposs();
        never[a] = std::any_of(conditions.begin(), conditions.end(), [](const LiteralList& c) { return c.empty(); });
        if (never[a])
            continue;
        ruled_out_of[a].begin = static_cast<std::uint32_t>(ruled_out.size());
        for (const LiteralList& condition : conditions) {
            facts.clear();
            // An impossibility condition p and q is ruled out once one of its literals is false,
            // hence the or-fact over not p and not q.
            for (Literal l : condition)
                facts.push_back(complement(l));
            ruled_out.push_back(task.add_or(facts));
        }
        ruled_out_of[a].end = static_cast<std::uint32_t>(ruled_out.size());
    }
    // The case facts follow, in the order the effects by cases name them.
    auto by_cases = [](const Effect& e, std::size_t k) {
        // An effect can be split on body literal l when its head holds the complement of l. With
        // body {p, q} and head {not p}, k = 0 qualifies: if p holds the effect makes it false, and
        // otherwise it is false already, so only q has to be known.
        const Literal l = complement(e.get_body()[k]);
        return std::find(e.get_head().begin(), e.get_head().end(), l) != e.get_head().end();
    };
    // One case fact per literal, shared by the effects that split on it. It is an or-fact over l
    // alone, so reaching l reaches it too; explore also seeds it directly when l is unknown.
    std::unordered_map<Literal, Fact> case_of;
    for (std::size_t a = 0; a < actions.size(); ++a)
        if (!never[a])
            for (const Effect& e : *actions[a].get_effects())
                for (std::size_t k = 0; k < e.get_body().size(); ++k)
                    if (by_cases(e, k) && !case_of.contains(e.get_body()[k])) {
                        const Literal l = e.get_body()[k];
                        const Fact only = l;
                        case_of.emplace(l, task.add_or(std::span<const Fact>(&only, 1)));
                        m_case_facts.emplace_back(case_of.at(l), l);
                    }
    // One operator per executability condition, or one needing none; then
    // its effects, each by cases where it can be.
    std::vector<Fact> adds;
    for (std::size_t a = 0; a < actions.size(); ++a) {
        if (never[a])
            continue;
        const Action& action = actions[a];
        const auto number = static_cast<std::uint32_t>(a);
        const std::vector<LiteralList> any = {LiteralList{}};
        const std::vector<LiteralList>& variants = action.get_execs().empty() ? any : action.get_execs();
        for (const LiteralList& exec : variants) {
            facts.assign(exec.begin(), exec.end());
            facts.insert(facts.end(), ruled_out.begin() + ruled_out_of[a].begin,
                         ruled_out.begin() + ruled_out_of[a].end);
            const Fact op = task.add_and(facts);
            for (const Effect& e : *action.get_effects()) {
                // The body goes in first and the operator last, so that facts[k] stays the k-th
                // body literal for the swap below.
                facts.assign(e.get_body().begin(), e.get_body().end());
                facts.push_back(op);
                adds.assign(e.get_head().begin(), e.get_head().end());
                task.add_unit(facts, adds, number, 1);
                for (std::size_t k = 0; k < e.get_body().size(); ++k) {
                    if (!by_cases(e, k))
                        continue;
                    facts[k] = case_of.at(e.get_body()[k]);
                    const Fact only = complement(e.get_body()[k]);
                    task.add_unit(facts, std::span<const Fact>(&only, 1), number, 1);
                    // Put the literal back, so that the next split replaces a single condition
                    // only.
                    facts[k] = e.get_body()[k];
                }
            }
        }
    }
    for (const Effect& law : *domain.get_statics()) {
        facts.assign(law.get_body().begin(), law.get_body().end());
        adds.assign(law.get_head().begin(), law.get_head().end());
        task.add_unit(facts, adds, NONE, 1);
    }
    // Last, the goal: reached once every clause is.
    m_goal = task.add_and(m_goal_facts);
    task.finish();
    return task;
}

RelaxedPlan::Value RelaxedPlan::evaluate(const CState& cs, bool helpful)
{
    // Counts calls, including those answered wholly from stored member results.
    ++m_evaluations;
    if (helpful)
        next_round(m_helpful_round, {&m_helpful});
    const StateSet& members = *cs.get_states();
    if (members.empty())
        return 0;
    if (m_aggregate == Aggregate::JOINT) {
        auto it = members.begin();
        m_known = (*it)->get_literals();
        for (++it; it != members.end(); ++it)
            m_known &= (*it)->get_literals();
        return explore(m_known, helpful);
    }
    Value total = 0;
    for (const State* s : members) {
        // The member's value, and its helpful actions once asked for, are
        // computed once.
        auto [it, added] = m_members.try_emplace(s);
        Member& member = it->second;
        // A member first evaluated without helpful actions has only its value stored, so it is
        // explored once more when they are asked for.
        if (helpful && !member.has_helpful) {
            member.value = explore(s->get_literals(), true);
            // The range is taken before the insertion: with 10 entries in the pool and 3 new ones
            // it is [10, 13).
            member.helpful = {static_cast<std::uint32_t>(m_helpful_pool.size()),
                              static_cast<std::uint32_t>(m_helpful_pool.size() + m_new_helpful.size())};
            m_helpful_pool.insert(m_helpful_pool.end(), m_new_helpful.begin(), m_new_helpful.end());
            member.has_helpful = true;
        } else if (added) {
            member.value = explore(s->get_literals(), false);
        }
        // Stored members are not explored again, so their actions must be marked for the current
        // round here. The marks end up as the union over the members.
        if (helpful)
            for (std::uint32_t i = member.helpful.begin; i < member.helpful.end; ++i)
                m_helpful[m_helpful_pool[i]] = m_helpful_round;
        // Members worth 3 and 5 give 8 under SUM and 5 otherwise.
        total = m_aggregate == Aggregate::SUM ? total + member.value : std::max(total, member.value);
    }
    return total;
}

// Neither counted in m_evaluations nor stored in m_members; each call explores anew.
RelaxedPlan::Value RelaxedPlan::evaluate(const State& s, bool helpful)
{
    if (helpful)
        next_round(m_helpful_round, {&m_helpful});
    return explore(s.get_literals(), helpful);
}

RelaxedPlan::Value RelaxedPlan::explore(const Bitset& start, bool helpful)
{
    m_exploration.start();
    for (auto l = start.find_first(); l != Bitset::npos; l = start.find_next(l))
        m_exploration.reach(static_cast<Fact>(l), 0, NONE);
    // A case fact of an unknown literal holds from the start.
    for (const auto& [fact, literal] : m_case_facts)
        if (!start.test(literal) && !start.test(complement(literal)))
            m_exploration.reach(fact, 0, NONE);
    m_exploration.fire_free_units();
    // The literal that reaches the last goal clause is told in full.
    if (!m_exploration.reached(m_goal))
        m_exploration.run([&](Fact) {
            return m_exploration.reached(m_goal) ? relaxation::Next::STOP_NOW : relaxation::Next::GO_ON;
        });
    return extract(helpful);
}

// The plan back from the goal clauses reached; every unit of an action
// counts its action once, and the effects of the first layer are helpful.
RelaxedPlan::Value RelaxedPlan::extract(bool helpful)
{
    // Clauses out of reach do not stop the extraction: with two of them and three actions for the
    // rest, the value is 2 * UNREACHED + 3.
    m_extraction.start();
    if (helpful)
        m_new_helpful.clear();
    Value value = 0;
    for (Fact g : m_goal_facts) {
        if (m_exploration.reached(g))
            m_extraction.need(m_exploration, g);
        else
            value += UNREACHED;
    }
    m_extraction.run(m_exploration, [&](std::uint32_t u, Fact f) {
        const std::uint32_t action = m_task.unit(u).action;
        if (action == NONE)
            return;  // an operator's and-fact or a law
        if (m_extraction.new_action(action))
            ++value;
        // Start facts have cost 0, so cost 1 picks out what the first layer achieves. The action
        // is both marked for the current round and listed in m_new_helpful, from which evaluate
        // copies it into the member's stored range.
        if (helpful && m_exploration.cost(f) == 1 && m_extraction.new_helpful(action)) {
            m_helpful[action] = m_helpful_round;
            m_new_helpful.push_back(action);
        }
    });
    return value;
}

}  // namespace dnf
