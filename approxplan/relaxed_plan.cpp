#include "approxplan/relaxed_plan.h"

#include <algorithm>

namespace approx {

// ---- Building the operators

RelaxedPlan::RelaxedPlan(const ActionList& actions, const StaticLaws& statics, std::size_t literal_count,
                         const Literals& goal)
    : m_fact_count(literal_count + actions.size()), m_goal(goal.begin(), goal.end())
{
    std::vector<Fact> pre;
    for (std::size_t a = 0; a < actions.size(); ++a) {
        const Fact action_fact = static_cast<Fact>(literal_count + a);
        if (actions[a].exec_lists().empty())
            m_free_facts.push_back(action_fact);
        for (const std::vector<Literal>& exec : actions[a].exec_lists()) {
            pre.assign(exec.begin(), exec.end());
            add_operator(pre, {}, action_fact, NONE);
        }
        auto add_effect = [&](std::span<const Literal> body, std::span<const Literal> head) {
            pre.assign(body.begin(), body.end());
            pre.push_back(action_fact);
            add_operator(pre, head, NONE, static_cast<std::uint32_t>(a));
        };
        actions[a].effect_index().for_each_effect(add_effect);
        // Every outcome of a non-deterministic effect is possible.
        for (const std::vector<EffectIndex>& outcomes : actions[a].nondeterministic_effects())
            for (const EffectIndex& outcome : outcomes)
                outcome.for_each_effect(add_effect);
    }
    for (const Effect& law : statics) {
        pre.assign(law.body_list().begin(), law.body_list().end());
        add_operator(pre, law.head_list(), NONE, NONE);
    }

    // Consumers: for each fact, the operators that have it as a precondition.
    m_consumer_start.assign(m_fact_count + 1, 0);
    for (Fact f : m_pre_facts)
        ++m_consumer_start[f + 1];
    for (std::size_t f = 0; f < m_fact_count; ++f)
        m_consumer_start[f + 1] += m_consumer_start[f];
    m_consumers.resize(m_pre_facts.size());
    std::vector<std::uint32_t> fill(m_consumer_start.begin(), m_consumer_start.end() - 1);
    for (std::uint32_t op = 0; op < m_operators.size(); ++op)
        for (std::uint32_t k = m_operators[op].pre_begin; k < m_operators[op].pre_end; ++k)
            m_consumers[fill[m_pre_facts[k]]++] = op;

    m_is_goal.assign(m_fact_count, 0);
    for (Literal g : m_goal)
        m_is_goal[g] = 1;

    m_stamp.assign(m_fact_count, 0);
    m_level.assign(m_fact_count, 0);
    m_supporter.assign(m_fact_count, NONE);
    m_needed.assign(m_fact_count, 0);
    m_unreached.assign(m_operators.size(), 0);
    m_used.assign(m_operators.size(), 0);
    m_counted.assign(actions.size(), 0);
    m_listed.assign(actions.size(), 0);
    m_helpful_mark.assign(actions.size(), 0);
    m_layer.reserve(m_fact_count);
    m_next_layer.reserve(m_fact_count);
    m_stack.reserve(m_fact_count);
}

void RelaxedPlan::add_operator(std::span<const Fact> pre, std::span<const Literal> heads, Fact extra_head,
                               std::uint32_t action)
{
    Operator op;
    op.pre_begin = static_cast<std::uint32_t>(m_pre_facts.size());
    m_pre_facts.insert(m_pre_facts.end(), pre.begin(), pre.end());
    op.pre_end = static_cast<std::uint32_t>(m_pre_facts.size());
    op.head_begin = static_cast<std::uint32_t>(m_head_facts.size());
    m_head_facts.insert(m_head_facts.end(), heads.begin(), heads.end());
    if (extra_head != NONE)
        m_head_facts.push_back(extra_head);
    op.head_end = static_cast<std::uint32_t>(m_head_facts.size());
    op.action = action;
    if (op.pre_begin == op.pre_end)
        m_free_operators.push_back(static_cast<std::uint32_t>(m_operators.size()));
    m_operators.push_back(op);
    m_pre_count.push_back(op.pre_end - op.pre_begin);
}

// ---- One state

int RelaxedPlan::evaluate(const LiteralBits& literals, bool helpful)
{
    if (++m_epoch == 0) {
        // The stamps wrapped around: clear them so that no old entry looks current.
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        std::fill(m_needed.begin(), m_needed.end(), 0);
        std::fill(m_used.begin(), m_used.end(), 0);
        std::fill(m_counted.begin(), m_counted.end(), 0);
        std::fill(m_listed.begin(), m_listed.end(), 0);
        m_epoch = 1;
    }
    std::copy(m_pre_count.begin(), m_pre_count.end(), m_unreached.begin());
    m_layer.clear();
    m_next_layer.clear();
    m_goals_left = m_goal.size();
    m_level_in_hand = 0;

    literals.for_each([&](Literal l) { reach(l, 0, NONE); });
    for (Fact f : m_free_facts)
        reach(f, 0, NONE);
    for (std::uint32_t op : m_free_operators)
        fire(op, 0);
    if (!explore())
        return DEAD_END;
    return extract(helpful);
}

void RelaxedPlan::reach(Fact f, std::uint32_t level, std::uint32_t by)
{
    if (m_stamp[f] == m_epoch) {
        // A cost-0 operator can reach in this layer a fact that an action
        // reached for the next one: the fact moves to this layer.
        if (level >= m_level[f])
            return;
        m_level[f] = level;
        m_supporter[f] = by;
        m_layer.push_back(f);
        return;
    }
    m_stamp[f] = m_epoch;
    m_level[f] = level;
    m_supporter[f] = by;
    (level == m_level_in_hand ? m_layer : m_next_layer).push_back(f);
}

void RelaxedPlan::fire(std::uint32_t op, std::uint32_t level)
{
    const Operator& o = m_operators[op];
    const std::uint32_t head_level = level + (o.action == NONE ? 0 : 1);
    for (std::uint32_t k = o.head_begin; k < o.head_end; ++k)
        reach(m_head_facts[k], head_level, op);
}

bool RelaxedPlan::explore()
{
    if (m_goals_left == 0)
        return true;
    for (m_level_in_hand = 0;; ++m_level_in_hand) {
        for (std::size_t i = 0; i < m_layer.size(); ++i) {
            const Fact f = m_layer[i];
            if (m_level[f] != m_level_in_hand)
                continue;  // moved to an earlier layer and processed there
            if (m_is_goal[f] && --m_goals_left == 0)
                return true;
            for (std::uint32_t k = m_consumer_start[f]; k < m_consumer_start[f + 1]; ++k) {
                const std::uint32_t op = m_consumers[k];
                if (--m_unreached[op] == 0)
                    fire(op, m_level_in_hand);
            }
        }
        if (m_next_layer.empty())
            return false;
        m_layer.swap(m_next_layer);
        m_next_layer.clear();
    }
}

int RelaxedPlan::extract(bool helpful)
{
    m_stack.clear();
    for (Literal g : m_goal)
        need(g);
    int actions = 0;
    while (!m_stack.empty()) {
        const Fact f = m_stack.back();
        m_stack.pop_back();
        const std::uint32_t op = m_supporter[f];
        if (m_used[op] == m_epoch)
            continue;
        m_used[op] = m_epoch;
        const Operator& o = m_operators[op];
        if (o.action != NONE) {
            if (m_counted[o.action] != m_epoch) {
                m_counted[o.action] = m_epoch;
                ++actions;
            }
            // The operator fired in the first layer: its action is executable
            // as far as the relaxation can tell.
            if (helpful && m_level[f] == 1 && m_listed[o.action] != m_epoch) {
                m_listed[o.action] = m_epoch;
                m_new_helpful.push_back(o.action);
            }
        }
        for (std::uint32_t k = o.pre_begin; k < o.pre_end; ++k)
            need(m_pre_facts[k]);
    }
    return actions;
}

void RelaxedPlan::need(Fact f)
{
    if (m_needed[f] == m_epoch)
        return;
    m_needed[f] = m_epoch;
    if (m_supporter[f] != NONE)
        m_stack.push_back(f);
}

// ---- Belief states

int RelaxedPlan::evaluate(std::span<State* const> members)
{
    std::int64_t value = 0;
    for (State* s : members) {
        const std::size_t serial = s->get_serial();
        if (serial >= m_member_value.size())
            m_member_value.resize(std::max<std::size_t>(serial + 1, m_member_value.size() * 2), -1);
        int& cached = m_member_value[serial];
        if (cached == -1)
            cached = evaluate(*s->get_literals());
        if (cached == DEAD_END)
            return DEAD_END;
        value += cached;
    }
    // A sum too large for an int stays below DEAD_END.
    return static_cast<int>(std::min<std::int64_t>(value, DEAD_END - 1));
}

void RelaxedPlan::collect_helpful(std::span<State* const> members)
{
    if (++m_helpful_epoch == 0) {
        std::fill(m_helpful_mark.begin(), m_helpful_mark.end(), 0);
        m_helpful_epoch = 1;
    }
    for (State* s : members) {
        const std::size_t serial = s->get_serial();
        if (serial >= m_member_helpful.size())
            m_member_helpful.resize(std::max<std::size_t>(serial + 1, m_member_helpful.size() * 2));
        HelpfulRange& range = m_member_helpful[serial];
        if (range.begin == NONE) {
            m_new_helpful.clear();
            evaluate(*s->get_literals(), true);
            range.begin = static_cast<std::uint32_t>(m_helpful_pool.size());
            m_helpful_pool.insert(m_helpful_pool.end(), m_new_helpful.begin(), m_new_helpful.end());
            range.end = static_cast<std::uint32_t>(m_helpful_pool.size());
        }
        for (std::uint32_t k = range.begin; k < range.end; ++k)
            m_helpful_mark[m_helpful_pool[k]] = m_helpful_epoch;
    }
}

}  // namespace approx
