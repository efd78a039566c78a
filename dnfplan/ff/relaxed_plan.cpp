/*
 * Flattens a domain into arrays of nodes and units, then values belief states by a forward sweep
 * and a backward walk over them. The constructor numbers the nodes and lays out the units, and
 * build_occurrences inverts the need lists once the numbers are final. evaluate picks the starting
 * literals, explore spreads them through reach and fire, and extract follows the recorded supports
 * back from the goal. The scratch arrays are shared by all calls, so an object can serve one
 * evaluation at a time.
 */
#include "dnfplan/ff/relaxed_plan.h"

#include <algorithm>

namespace dnf {

namespace {

using relaxation::next_round;

// A need on a case node before the case nodes are numbered (see the constructor).
constexpr std::uint32_t CASE_BASE = std::uint32_t(1) << 31;

// Index lists grouped by key: for every key, the values paired with it, in
// the order of the pairs (a counting sort into one flat array).
template <class Range>
void group(std::size_t keys, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs,
           std::vector<Range>& ranges, std::vector<std::uint32_t>& values)
{
    // Counts each key's values in end, turns the counts into start offsets, then uses end as the
    // write cursor, which leaves it just behind the last value. With 3 keys and the pairs (2,7),
    // (0,5), (2,9) the counts are 1, 0, 2, the values become 5, 7, 9 and the ranges [0,1), [1,1),
    // [1,3).
    ranges.assign(keys, Range{});
    for (const auto& [key, value] : pairs)
        ++ranges[key].end;
    std::uint32_t at = 0;
    for (Range& r : ranges) {
        r.begin = at;
        at += r.end;
        r.end = r.begin;
    }
    values.resize(pairs.size());
    for (const auto& [key, value] : pairs)
        values[ranges[key].end++] = value;
}

}  // namespace

// Clause c becomes node m_literal_count + c, so the order of appending is the numbering. With 10
// literals, 2 goal clauses and 3 impossibility conditions, the goals are nodes 10 and 11, the
// conditions 12 to 14, and the case nodes start at 15.
RelaxedPlan::RelaxedPlan(const Domain* domain, Aggregate aggregate)
    : m_aggregate(aggregate),
      m_literal_count(static_cast<std::uint32_t>(domain->get_literal_count())),
      m_goal_count(static_cast<std::uint32_t>(domain->get_gd()->size()))
{
    // The literals of every disjunction: goal clauses first, then the known
    // falsity of each impossibility condition, then the case nodes.
    std::vector<LiteralList> clauses;
    for (const Literals& clause : *domain->get_gd())
        clauses.emplace_back(clause.begin(), clause.end());
    add_action_units(*domain->get_actions(), clauses);
    std::vector<std::uint32_t> needs;
    for (const Effect& law : *domain->get_statics()) {
        needs.assign(law.get_body().begin(), law.get_body().end());
        add_unit(LAW, -1, needs, law.get_head());
    }
    // Case nodes follow the disjunctions, each a disjunction of its literal alone.
    const auto first_case = m_literal_count + static_cast<std::uint32_t>(clauses.size());
    // The top bit keeps provisional case numbers apart from final ones: CASE_BASE + 1 becomes 16
    // when first_case is 15. This has to precede build_occurrences, which uses the needs as
    // indices.
    for (std::uint32_t& node : m_need_nodes)
        if (node >= CASE_BASE)
            node = first_case + (node - CASE_BASE);
    for (std::size_t k = 0; k < m_case_nodes.size(); ++k) {
        m_case_nodes[k].first = first_case + static_cast<std::uint32_t>(k);
        clauses.push_back({m_case_nodes[k].second});
    }
    m_node_count = m_literal_count + static_cast<std::uint32_t>(clauses.size());
    build_occurrences(clauses);
    size_scratch(domain->get_actions()->size());
}

void RelaxedPlan::add_action_units(const ActionList& actions, std::vector<LiteralList>& clauses)
{
    std::vector<std::uint32_t> needs;
    // Case nodes get their numbers once the disjunctions are counted; until
    // then a need on one is CASE_BASE plus its position in m_case_nodes.
    std::unordered_map<Literal, std::uint32_t> case_of;
    auto case_node = [&](Literal l) {
        auto [it, added] = case_of.try_emplace(l, static_cast<std::uint32_t>(m_case_nodes.size()));
        if (added)
            m_case_nodes.push_back({0, l});
        return CASE_BASE + it->second;
    };
    for (std::size_t a = 0; a < actions.size(); ++a) {
        const Action& action = actions[a];
        std::vector<std::uint32_t> ruled_out;
        bool never = false;
        for (const LiteralList& condition : action.get_imposs()) {
            // An empty impossibility condition always holds.
            if (condition.empty()) {
                // Such an action can never be executed, so it gets no units; disjunctions already
                // appended for its earlier conditions stay, but nothing needs them.
                never = true;
                break;
            }
            LiteralList falsity;
            for (Literal l : condition)
                falsity.push_back(complement(l));
            ruled_out.push_back(m_literal_count + static_cast<std::uint32_t>(clauses.size()));
            clauses.push_back(std::move(falsity));
        }
        if (never)
            continue;
        // One operator per executability condition, or one needing none.
        const std::vector<LiteralList> any = {LiteralList{}};
        const std::vector<LiteralList>& variants = action.get_execs().empty() ? any : action.get_execs();
        for (const LiteralList& exec : variants) {
            needs.assign(exec.begin(), exec.end());
            needs.insert(needs.end(), ruled_out.begin(), ruled_out.end());
            const std::uint32_t op = add_unit(OPERATOR, static_cast<std::int32_t>(a), needs, {});
            // The operator's effects lie side by side in m_effect_units. The range is looked up by
            // index each time, because every add_unit grows m_effects_of and may move its entries.
            m_effects_of[op].begin = static_cast<std::uint32_t>(m_effect_units.size());
            for (const Effect& e : *action.get_effects()) {
                needs.assign(e.get_body().begin(), e.get_body().end());
                m_effect_units.push_back(add_unit(EFFECT, static_cast<std::int32_t>(op), needs, e.get_head()));
                // A body literal whose complement the head causes: the effect
                // by cases, adding only the complement (see the header).
                for (std::size_t k = 0; k < e.get_body().size(); ++k) {
                    // For the body {a, b} and the head {-b, c}, the unit above needs a and b and
                    // adds both head literals; this one needs a and the case node of b and adds -b
                    // alone.
                    const Literal l = e.get_body()[k];
                    if (std::find(e.get_head().begin(), e.get_head().end(), complement(l)) == e.get_head().end())
                        continue;
                    needs.assign(e.get_body().begin(), e.get_body().end());
                    needs[k] = case_node(l);
                    m_effect_units.push_back(
                        add_unit(EFFECT, static_cast<std::int32_t>(op), needs, LiteralList{complement(l)}));
                }
            }
            m_effects_of[op].end = static_cast<std::uint32_t>(m_effect_units.size());
        }
    }
}

void RelaxedPlan::build_occurrences(const std::vector<LiteralList>& clauses)
{
    // Who needs each node, and which disjunctions each literal reaches.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    // A node that a unit lists twice yields two pairs, matching m_needs_count, so reach takes both
    // off.
    for (std::uint32_t u = 0; u < m_kind.size(); ++u)
        for (std::uint32_t i = m_needs[u].begin; i < m_needs[u].end; ++i)
            pairs.emplace_back(m_need_nodes[i], u);
    group(m_node_count, pairs, m_needed_by, m_needer_units);
    pairs.clear();
    for (std::uint32_t c = 0; c < clauses.size(); ++c)
        for (Literal l : clauses[c])
            pairs.emplace_back(l, m_literal_count + c);
    group(m_literal_count, pairs, m_clauses_of, m_clause_nodes);
}

void RelaxedPlan::size_scratch(std::size_t actions)
{
    // The stamp arrays start at zero; the others may hold stale values, which are read only after
    // being rewritten. m_queue needs one slot per literal, as a literal is queued only when first
    // reached.
    const std::size_t units = m_kind.size();
    m_count.resize(units);
    m_unit_layer.resize(units);
    m_reached.assign(m_node_count, 0);
    m_layer.resize(m_node_count);
    m_support.resize(m_node_count);
    m_queue.resize(m_literal_count);
    m_marked.assign(m_node_count, 0);
    m_used.assign(units, 0);
    m_counted.assign(actions, 0);
    m_listed.assign(actions, 0);
    // The most one extraction can push: each unit's needs once, each goal clause once and one
    // supporter per disjunction.
    m_stack.reserve(m_need_nodes.size() + m_goal_count + m_node_count);
    m_helpful.assign(actions, 0);
    m_known.resize(m_literal_count);
}

std::uint32_t RelaxedPlan::add_unit(UnitKind kind, std::int32_t owner, const std::vector<std::uint32_t>& needs,
                                    const LiteralList& adds)
{
    const auto u = static_cast<std::uint32_t>(m_kind.size());
    m_kind.push_back(kind);
    m_owner.push_back(owner);
    // An effect also waits for its operator.
    m_needs_count.push_back(static_cast<std::int32_t>(needs.size()) + (kind == EFFECT ? 1 : 0));
    m_needs.push_back({static_cast<std::uint32_t>(m_need_nodes.size()),
                       static_cast<std::uint32_t>(m_need_nodes.size() + needs.size())});
    m_need_nodes.insert(m_need_nodes.end(), needs.begin(), needs.end());
    m_adds.push_back({static_cast<std::uint32_t>(m_add_literals.size()),
                      static_cast<std::uint32_t>(m_add_literals.size() + adds.size())});
    m_add_literals.insert(m_add_literals.end(), adds.begin(), adds.end());
    m_effects_of.emplace_back();
    // Effects always wait for their operator, so only operators and laws can land here.
    if (m_needs_count.back() == 0)
        m_free_units.push_back(u);
    return u;
}

// MAX and SUM value the members one by one, 3 and 5 giving 5 or 8; JOINT explores once, from the
// literals common to all members. An empty belief state is worth 0.
RelaxedPlan::Value RelaxedPlan::evaluate(const CState& cs, bool helpful)
{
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
        // A member first valued without helpful is explored a second time here; the value comes
        // out the same, as the flag only affects what extract records.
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
        // For a member taken from m_members no extraction runs, so its pooled actions are stamped
        // here for is_helpful.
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
        next_round(m_helpful_round, {&m_helpful});
    return explore(s.get_literals(), helpful);
}

RelaxedPlan::Value RelaxedPlan::explore(const Bitset& start, bool helpful)
{
    next_round(m_round, {&m_reached});
    std::copy(m_needs_count.begin(), m_needs_count.end(), m_count.begin());
    m_queue_end = 0;
    m_goals_left = m_goal_count;
    // The start literals must all be queued before anything fires: units fired below append
    // literals of layer 1, and the queue has to stay ordered by layer. The support of -1 makes
    // extract stop at them.
    for (auto l = start.find_first(); l != Bitset::npos; l = start.find_next(l)) {
        const auto literal = static_cast<std::uint32_t>(l);
        m_reached[literal] = m_round;
        m_layer[literal] = 0;
        m_support[literal] = -1;
        m_queue[m_queue_end++] = literal;
    }
    for (const auto& [node, literal] : m_case_nodes) {
        // A known literal reaches its case node through the queue instead; a known complement
        // leaves the effect by cases nothing to add.
        if (start.test(literal) || start.test(complement(literal)))
            continue;
        m_reached[node] = m_round;
        m_layer[node] = 0;
        m_support[node] = -1;
        reach(node, 0);
    }
    for (std::uint32_t u : m_free_units)
        fire(u, 0);
    // Literals leave the queue layer by layer, so a unit fires in the layer of
    // its last need, the highest of them.
    for (std::size_t head = 0; head < m_queue_end && m_goals_left > 0; ++head) {
        const std::uint32_t literal = m_queue[head];
        const std::int32_t layer = m_layer[literal];
        const Range clauses = m_clauses_of[literal];
        for (std::uint32_t i = clauses.begin; i < clauses.end; ++i) {
            const std::uint32_t c = m_clause_nodes[i];
            if (m_reached[c] == m_round)
                continue;
            m_reached[c] = m_round;
            m_layer[c] = layer;
            m_support[c] = static_cast<std::int32_t>(literal);
            // Goal clauses come first among the disjunctions, so one comparison tells them. The
            // sweep can end after the last of them, since supports found later would not change
            // the plan.
            if (c < m_literal_count + m_goal_count)
                --m_goals_left;
            reach(c, layer);
        }
        reach(literal, layer);
    }
    return extract(helpful);
}

void RelaxedPlan::reach(std::uint32_t node, std::int32_t layer)
{
    // Each node is passed here once per round, so a count hits zero at most once and no unit fires
    // twice.
    const Range needers = m_needed_by[node];
    for (std::uint32_t i = needers.begin; i < needers.end; ++i) {
        const std::uint32_t u = m_needer_units[i];
        if (--m_count[u] == 0)
            fire(u, layer);
    }
}

// An operator adds nothing itself: it settles the one need of its effects that has no node, and
// those missing nothing else fire in the same layer. The recursion ends there, because effects and
// laws only queue literals.
void RelaxedPlan::fire(std::uint32_t unit, std::int32_t layer)
{
    m_unit_layer[unit] = layer;
    if (m_kind[unit] == OPERATOR) {
        const Range effects = m_effects_of[unit];
        for (std::uint32_t i = effects.begin; i < effects.end; ++i) {
            const std::uint32_t e = m_effect_units[i];
            if (--m_count[e] == 0)
                fire(e, layer);
        }
        return;
    }
    const Range adds = m_adds[unit];
    for (std::uint32_t i = adds.begin; i < adds.end; ++i) {
        const std::uint32_t literal = m_add_literals[i];
        if (m_reached[literal] == m_round)
            continue;
        m_reached[literal] = m_round;
        // A unit whose needs came in layers 0 and 2 fires in layer 2, and its literals get layer
        // 3. Laws advance the layer too.
        m_layer[literal] = layer + 1;
        m_support[literal] = static_cast<std::int32_t>(unit);
        m_queue[m_queue_end++] = literal;
    }
}

// Every node needed is justified once, by its first supporter; every unit
// used brings in its needs, and an effect its operator as well.
RelaxedPlan::Value RelaxedPlan::extract(bool helpful)
{
    next_round(m_mark_round, {&m_marked, &m_used, &m_counted, &m_listed});
    Value value = 0;
    m_stack.clear();
    // With three goal clauses, one of them unreached, and four distinct actions for the other two,
    // the value is UNREACHED + 4.
    for (std::uint32_t g = m_literal_count; g < m_literal_count + m_goal_count; ++g) {
        if (m_reached[g] == m_round)
            m_stack.push_back(g);
        else
            value += UNREACHED;
    }
    auto use = [this](std::uint32_t u) {
        m_used[u] = m_mark_round;
        for (std::uint32_t i = m_needs[u].begin; i < m_needs[u].end; ++i)
            m_stack.push_back(m_need_nodes[i]);
    };
    // Supports are fixed before this walk, so the value does not depend on the order of the stack.
    while (!m_stack.empty()) {
        const std::uint32_t node = m_stack.back();
        m_stack.pop_back();
        if (m_marked[node] == m_mark_round)
            continue;
        m_marked[node] = m_mark_round;
        if (node >= m_literal_count) {
            if (m_support[node] >= 0)  // a case node of an unknown literal needs nothing
                m_stack.push_back(static_cast<std::uint32_t>(m_support[node]));
            continue;
        }
        if (m_support[node] < 0)
            continue;
        const auto u = static_cast<std::uint32_t>(m_support[node]);
        if (m_used[u] == m_mark_round)
            continue;
        use(u);
        if (m_kind[u] != EFFECT)
            continue;
        const auto op = static_cast<std::uint32_t>(m_owner[u]);
        const auto action = static_cast<std::uint32_t>(m_owner[op]);
        if (helpful && m_unit_layer[u] == 0) {
            m_helpful[action] = m_helpful_round;
            // m_helpful_round lasts for the whole evaluation, m_mark_round for one extraction. An
            // action already marked helpful by an earlier member must still be listed for this
            // one, hence the separate stamp.
            if (m_listed[action] != m_mark_round) {
                m_listed[action] = m_mark_round;
                m_new_helpful.push_back(static_cast<std::uint32_t>(action));
            }
        }
        if (m_used[op] == m_mark_round)
            continue;
        use(op);
        // Operators of one action under different executability conditions are separate units but
        // count as a single action.
        if (m_counted[action] != m_mark_round) {
            m_counted[action] = m_mark_round;
            ++value;
        }
    }
    return value;
}

}  // namespace dnf
