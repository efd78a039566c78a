/*
 * Estimates how far a belief state is from the goal by solving, for each member, a task in which
 * facts are only ever gained. The constructor turns actions and static laws into units once. An
 * evaluation then spreads costs from the member's literals and walks back from the goal through
 * the units that fired, counting distinct actions. The walk reads the costs the exploration left
 * behind, so the two must run in that order on the same member. The caches stay valid because a
 * stored state never changes.
 */
#include "approxplan/relaxed_plan.h"

#include <algorithm>

namespace approx {

// ---- Building the units

RelaxedPlan::RelaxedPlan(const ActionList& actions, const StaticLaws& statics, std::size_t literal_count,
                         const Literals& goal)
    : m_goal(goal.begin(), goal.end()),
      m_task(build_task(actions, statics, literal_count, m_free_facts)),
      m_exploration(m_task),
      m_extraction(m_task, actions.size())
{
    // Sized for action facts as well as literals, since the goal test in evaluate is asked about
    // whichever fact is taken next.
    m_is_goal.assign(m_task.fact_count(), 0);
    for (Literal g : m_goal)
        m_is_goal[g] = 1;
    m_helpful_mark.assign(actions.size(), 0);
}

// Literals keep their own numbers as facts and action a follows at literal_count + a: with 10
// literals, action 2 is fact 12. The constructor calls this while initialising m_task, so the
// vector passed as free_facts must already be constructed.
relaxation::RelaxedTask RelaxedPlan::build_task(const ActionList& actions, const StaticLaws& statics,
                                                std::size_t literal_count, std::vector<Fact>& free_facts)
{
    relaxation::RelaxedTask task(literal_count + actions.size());
    std::vector<Fact> pre;
    std::vector<Fact> adds;
    for (std::size_t a = 0; a < actions.size(); ++a) {
        const Fact action_fact = static_cast<Fact>(literal_count + a);
        if (actions[a].exec_lists().empty())
            free_facts.push_back(action_fact);
        // The units of one action all add the same fact, so a single condition that holds is
        // enough.
        for (const std::vector<Literal>& exec : actions[a].exec_lists()) {
            pre.assign(exec.begin(), exec.end());
            task.add_unit(pre, std::span<const Fact>(&action_fact, 1), NONE, 0);
        }
        // The action fact joins the body, so an effect can fire only once its action is
        // executable. The action index given here is what extract later counts.
        auto add_effect = [&](std::span<const Literal> body, std::span<const Literal> head) {
            pre.assign(body.begin(), body.end());
            pre.push_back(action_fact);
            adds.assign(head.begin(), head.end());
            task.add_unit(pre, adds, static_cast<std::uint32_t>(a), 1);
        };
        actions[a].effect_index().for_each_effect(add_effect);
        // Every outcome of a non-deterministic effect is possible.
        for (const std::vector<EffectIndex>& outcomes : actions[a].nondeterministic_effects())
            for (const EffectIndex& outcome : outcomes)
                outcome.for_each_effect(add_effect);
    }
    for (const Effect& law : statics) {
        pre.assign(law.body_list().begin(), law.body_list().end());
        adds.assign(law.head_list().begin(), law.head_list().end());
        task.add_unit(pre, adds, NONE, 0);
    }
    task.finish();
    return task;
}

// ---- One state

int RelaxedPlan::evaluate(const LiteralBits& literals, bool helpful)
{
    m_exploration.start();
    literals.for_each([&](Literal l) { m_exploration.reach(l, 0, NONE); });
    for (Fact f : m_free_facts)
        m_exploration.reach(f, 0, NONE);
    m_exploration.fire_free_units();
    std::size_t goals_left = m_goal.size();
    // An empty goal must skip the run, since no fact could then meet the stop condition.
    if (goals_left > 0) {
        // A goal literal counts once it is taken from the buckets.
        const bool reached = m_exploration.run([&](Fact f) {
            // The count drops only for goal facts: with two goals it goes 2, 1, 0 and the run
            // stops at the second.
            return m_is_goal[f] && --goals_left == 0 ? relaxation::Next::STOP_NOW : relaxation::Next::GO_ON;
        });
        if (!reached)
            return DEAD_END;
    }
    return extract(helpful);
}

int RelaxedPlan::extract(bool helpful)
{
    m_extraction.start();
    for (Literal g : m_goal)
        m_extraction.need(m_exploration, g);
    int actions = 0;
    m_extraction.run(m_exploration, [&](std::uint32_t u, Fact f) {
        const std::uint32_t action = m_task.unit(u).action;
        // Executability conditions and static laws carry NONE, so they add nothing to the plan
        // length.
        if (action == NONE)
            return;
        if (m_extraction.new_action(action))
            ++actions;
        // The unit fired in the first layer: its action is executable as far
        // as the relaxation can tell.
        if (helpful && m_exploration.cost(f) == 1 && m_extraction.new_helpful(action))
            m_new_helpful.push_back(action);
    });
    return actions;
}

// ---- Belief states

int RelaxedPlan::evaluate(std::span<State* const> members)
{
    // A single member value can be close to the largest int, so the sum needs the wider type.
    std::int64_t value = 0;
    for (State* s : members) {
        const std::size_t serial = s->get_serial();
        // Growth at least doubles the cache, so steadily rising serials do not resize it each
        // time: size 100 and serial 100 give 200.
        if (serial >= m_member_value.size())
            m_member_value.resize(std::max<std::size_t>(serial + 1, m_member_value.size() * 2), -1);
        int& cached = m_member_value[serial];
        if (cached == -1)
            cached = evaluate(*s->get_literals());
        // A dead end is cached like any other value. Members after it are left uncomputed until
        // another call needs them.
        if (cached == DEAD_END)
            return DEAD_END;
        value += cached;
    }
    // A sum too large for an int stays below DEAD_END.
    return static_cast<int>(std::min<std::int64_t>(value, DEAD_END - 1));
}

void RelaxedPlan::collect_helpful(std::span<State* const> members)
{
    // A new epoch outdates the previous union without touching the marks. When the counter wraps
    // to 0 the marks are really cleared, or those left from an old epoch would match again.
    if (++m_helpful_epoch == 0) {
        std::fill(m_helpful_mark.begin(), m_helpful_mark.end(), 0);
        m_helpful_epoch = 1;
    }
    for (State* s : members) {
        const std::size_t serial = s->get_serial();
        if (serial >= m_member_helpful.size())
            m_member_helpful.resize(std::max<std::size_t>(serial + 1, m_member_helpful.size() * 2));
        HelpfulRange& range = m_member_helpful[serial];
        // A dead-end member lists no actions, yet its range becomes begin == end, which differs
        // from NONE, so it is not evaluated again.
        if (range.begin == NONE) {
            m_new_helpful.clear();
            evaluate(*s->get_literals(), true);
            // Ranges are kept as offsets because the pool may move when it grows.
            range.begin = static_cast<std::uint32_t>(m_helpful_pool.size());
            m_helpful_pool.insert(m_helpful_pool.end(), m_new_helpful.begin(), m_new_helpful.end());
            range.end = static_cast<std::uint32_t>(m_helpful_pool.size());
        }
        for (std::uint32_t k = range.begin; k < range.end; ++k)
            m_helpful_mark[m_helpful_pool[k]] = m_helpful_epoch;
    }
}

}  // namespace approx
