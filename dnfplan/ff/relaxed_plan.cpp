#include "dnfplan/ff/relaxed_plan.h"

#include <algorithm>

namespace dnf {

using relaxation::NONE;

RelaxedPlan::RelaxedPlan(const Domain* domain, Aggregate aggregate)
    : m_aggregate(aggregate),
      m_literal_count(static_cast<std::uint32_t>(domain->get_literal_count())),
      m_goal_count(static_cast<std::uint32_t>(domain->get_gd()->size())),
      m_task(domain->get_literal_count())
{
    // The disjunctions' units come first: a literal reaches its
    // disjunctions before the other units needing it are told.
    add_disjunctions(*domain);
    add_operators(*domain);
    m_task.finish();
    m_exploration = std::make_unique<Exploration>(m_task);
    const std::size_t actions = domain->get_actions()->size();
    m_extraction = std::make_unique<relaxation::Extraction>(m_task, actions);
    m_helpful.assign(actions, 0);
    m_known.resize(m_literal_count);
}

void RelaxedPlan::add_disjunctions(const Domain& domain)
{
    // The literals of every disjunction: goal clauses first, then the known
    // falsity of each impossibility condition, then the case nodes.
    std::vector<LiteralList> clauses;
    for (const Literals& clause : *domain.get_gd())
        clauses.emplace_back(clause.begin(), clause.end());
    const ActionList& actions = *domain.get_actions();
    m_ruled_out.resize(actions.size());
    m_never.assign(actions.size(), false);
    for (std::size_t a = 0; a < actions.size(); ++a) {
        for (const LiteralList& condition : actions[a].get_imposs()) {
            // An empty impossibility condition always holds.
            if (condition.empty()) {
                m_never[a] = true;
                break;
            }
            LiteralList falsity;
            for (Literal l : condition)
                falsity.push_back(complement(l));
            m_ruled_out[a].push_back(m_literal_count + static_cast<Fact>(clauses.size()));
            clauses.push_back(std::move(falsity));
        }
    }
    // A body literal whose complement the head causes has a case node (see the header).
    const Fact first_case = m_literal_count + static_cast<Fact>(clauses.size());
    for (std::size_t a = 0; a < actions.size(); ++a) {
        if (m_never[a])
            continue;
        for (const Effect& e : *actions[a].get_effects())
            for (Literal l : e.get_body())
                if (std::find(e.get_head().begin(), e.get_head().end(), complement(l)) != e.get_head().end() &&
                    std::none_of(m_case_nodes.begin(), m_case_nodes.end(), [l](auto& c) { return c.second == l; }))
                    m_case_nodes.push_back({first_case + static_cast<Fact>(m_case_nodes.size()), l});
    }
    for (const auto& [node, l] : m_case_nodes)
        clauses.push_back({l});
    m_task.add_facts(clauses.size());
    for (std::size_t c = 0; c < clauses.size(); ++c) {
        const Fact node = m_literal_count + static_cast<Fact>(c);
        for (Literal l : clauses[c]) {
            const Fact literal = l;
            m_task.add_unit(std::span<const Fact>(&literal, 1), std::span<const Fact>(&node, 1), NONE, 0);
        }
    }
}

RelaxedPlan::Fact RelaxedPlan::case_node(Literal l) const
{
    for (const auto& [node, literal] : m_case_nodes)
        if (literal == l)
            return node;
    return NONE;
}

void RelaxedPlan::add_operators(const Domain& domain)
{
    const ActionList& actions = *domain.get_actions();
    std::vector<Fact> needs;
    std::vector<Fact> adds;
    for (std::size_t a = 0; a < actions.size(); ++a) {
        if (m_never[a])
            continue;
        // One operator per executability condition, or one needing none.
        const std::vector<LiteralList> any = {LiteralList{}};
        const std::vector<LiteralList>& variants = actions[a].get_execs().empty() ? any : actions[a].get_execs();
        for (const LiteralList& exec : variants) {
            const Fact op = m_task.add_facts(1);
            needs.assign(exec.begin(), exec.end());
            needs.insert(needs.end(), m_ruled_out[a].begin(), m_ruled_out[a].end());
            m_task.add_unit(needs, std::span<const Fact>(&op, 1), NONE, 0);
            for (const Effect& e : *actions[a].get_effects()) {
                needs.assign(e.get_body().begin(), e.get_body().end());
                needs.push_back(op);
                adds.assign(e.get_head().begin(), e.get_head().end());
                m_task.add_unit(needs, adds, static_cast<std::uint32_t>(a), 1);
                // The effect by cases, adding only the complement.
                for (std::size_t k = 0; k < e.get_body().size(); ++k) {
                    const Literal l = e.get_body()[k];
                    if (std::find(e.get_head().begin(), e.get_head().end(), complement(l)) == e.get_head().end())
                        continue;
                    needs[k] = case_node(l);
                    const Fact added = complement(l);
                    m_task.add_unit(needs, std::span<const Fact>(&added, 1), static_cast<std::uint32_t>(a), 1);
                    needs[k] = l;
                }
            }
        }
    }
    for (const Effect& law : *domain.get_statics()) {
        needs.assign(law.get_body().begin(), law.get_body().end());
        adds.assign(law.get_head().begin(), law.get_head().end());
        m_task.add_unit(needs, adds, NONE, 1);
    }
}

RelaxedPlan::Value RelaxedPlan::evaluate(const CState& cs, bool helpful)
{
    ++m_evaluations;
    if (helpful)
        relaxation::next_round(m_helpful_round, {&m_helpful});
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
        if (helpful && !member.has_helpful) {
            m_new_helpful.clear();
            member.value = explore(s->get_literals(), true);
            member.helpful = {static_cast<std::uint32_t>(m_helpful_pool.size()),
                              static_cast<std::uint32_t>(m_helpful_pool.size() + m_new_helpful.size())};
            m_helpful_pool.insert(m_helpful_pool.end(), m_new_helpful.begin(), m_new_helpful.end());
            member.has_helpful = true;
        } else if (added) {
            member.value = explore(s->get_literals(), false);
        }
        if (helpful)
            for (std::uint32_t i = member.helpful.begin; i < member.helpful.end; ++i)
                m_helpful[m_helpful_pool[i]] = m_helpful_round;
        total = m_aggregate == Aggregate::SUM ? total + member.value : std::max(total, member.value);
    }
    return total;
}

RelaxedPlan::Value RelaxedPlan::evaluate(const State& s, bool helpful)
{
    if (helpful)
        relaxation::next_round(m_helpful_round, {&m_helpful});
    return explore(s.get_literals(), helpful);
}

RelaxedPlan::Value RelaxedPlan::explore(const Bitset& start, bool helpful)
{
    Exploration& exploration = *m_exploration;
    exploration.start();
    for (auto l = start.find_first(); l != Bitset::npos; l = start.find_next(l))
        exploration.reach(static_cast<Fact>(l), 0, NONE);
    for (const auto& [node, literal] : m_case_nodes)
        if (!start.test(literal) && !start.test(complement(literal)))
            exploration.reach_now(node);
    exploration.fire_free_units();
    // Literals leave the buckets layer by layer; the exploration stops once
    // every goal clause is reached.
    std::uint32_t goals_left = m_goal_count;
    const Fact first_goal = m_literal_count;
    exploration.run([&](Fact f) {
        if (f < m_literal_count)
            return goals_left == 0 ? relaxation::Next::STOP_NOW : relaxation::Next::GO_ON;
        if (f - first_goal < m_goal_count)
            --goals_left;
        return relaxation::Next::GO_ON;
    });
    return extract(helpful);
}

// Every fact needed is justified once, by its first supporter; every unit
// used brings in its needs: an effect its operator's fact as well.
RelaxedPlan::Value RelaxedPlan::extract(bool helpful)
{
    const Exploration& exploration = *m_exploration;
    relaxation::Extraction& extraction = *m_extraction;
    extraction.start();
    Value value = 0;
    for (Fact g = m_literal_count; g < m_literal_count + m_goal_count; ++g) {
        if (exploration.reached(g))
            extraction.need(exploration, g);
        else
            value += UNREACHED;
    }
    extraction.run(exploration, [&](std::uint32_t u, Fact f) {
        const std::uint32_t action = m_task.unit(u).action;
        if (action == NONE)
            return;
        // An effect applied in the first layer.
        if (helpful && exploration.cost(f) == 1) {
            m_helpful[action] = m_helpful_round;
            if (extraction.new_helpful(action))
                m_new_helpful.push_back(action);
        }
        if (extraction.new_action(action))
            ++value;
    });
    return value;
}

}  // namespace dnf
