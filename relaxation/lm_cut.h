// The landmark-cut estimate over a relaxed task (relaxed_task.h): a lower
// bound on the cost of reaching a goal fact that is at least the max value.
//
// Each round explores the task with the max combination under the current
// costs, then takes each unit's critical precondition (the one taken last,
// so at the highest cost; a unit without preconditions has the start). The
// goal zone is the goal fact and, backwards, the critical precondition of
// every unit of cost 0 that adds a fact of the zone; the start zone is what
// the start reaches over critical preconditions without entering the goal
// zone. The units from the start zone into the goal zone form a cut: every
// relaxed plan has one of them, so every plan has one of their actions. The
// cheapest of those actions' costs is added to the value and taken from
// each of them, and the next round explores again, until the goal costs 0.
//
// Costs belong to actions, not to units: an action whose conditional effects
// are several units pays once per step, however many of them fire. So the
// cuts are landmarks of actions, each action's cost is shared among the cuts
// that hold it, and the sum stays a lower bound on the plan's cost. A unit
// without an action is its own payer. Since taking an action's cost from
// all its units may lower the max value by more than the cut's cost, the
// value is the larger of the sum and the first round's max value.
//
// The task must be finished and outlive the estimate; all working arrays
// are sized once.
#pragma once

#include "relaxation/relaxed_task.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace relaxation {

class LmCut {
public:
    using Cost = std::int64_t;
    static constexpr Cost DEAD_END = std::numeric_limits<Cost>::max();

    // `actions` bounds the actions the units stand for; an action's cost is
    // the largest cost of its units.
    LmCut(const RelaxedTask& task, std::size_t actions);

    // The estimate from the state made of `facts` to `goal`, or DEAD_END
    // when the relaxation never reaches it.
    Cost value(std::span<const Fact> facts, Fact goal);

    // The parts of the last value: the first round's max value and the sum
    // of the cuts' costs (0 and 0 after a dead end).
    Cost max_value() const { return m_max_value; }
    Cost cut_sum() const { return m_cut_sum; }
    // The rounds of the last value that found a cut.
    std::size_t cuts() const { return m_cuts; }

private:
    // The max exploration under the current costs; false when the goal is
    // not reached.
    bool explore(std::span<const Fact> facts, Fact goal);
    // The cut of the current round into m_cut; its cost.
    Cost find_cut(std::span<const Fact> facts, Fact goal);
    void reach(Fact f, Cost c);
    // Marks the start zone's side of a unit fired from it.
    void spread(std::uint32_t u, std::vector<Fact>& queue);
    std::uint32_t payer(std::uint32_t u) const { return m_payer[u]; }

    const RelaxedTask& m_task;
    std::vector<std::uint32_t> m_payer;  // per unit: its action, or actions + unit
    std::vector<Cost> m_initial_cost;    // per payer
    std::vector<Cost> m_cost;            // per payer, this value's remaining cost
    // Achievers: the units adding fact f are m_achievers[m_achievers_begin[f], [f + 1]).
    std::vector<std::uint32_t> m_achievers_begin;
    std::vector<std::uint32_t> m_achievers;

    // The exploration: per fact its stamp and cost, per unit its missing
    // preconditions, its critical one (NONE: the start) and whether it fired.
    std::uint32_t m_round = 0;
    std::vector<std::uint32_t> m_stamp;
    std::vector<Cost> m_fact_cost;
    std::vector<std::uint32_t> m_missing;
    std::vector<Fact> m_critical;
    std::vector<std::uint32_t> m_fired;
    std::vector<std::vector<Fact>> m_buckets;
    std::size_t m_top = 0;

    // The zones, stamped with their own round.
    std::uint32_t m_zone_round = 0;
    std::vector<std::uint32_t> m_goal_zone;
    std::vector<std::uint32_t> m_start_zone;
    std::vector<std::uint32_t> m_in_cut;  // per payer
    std::vector<Fact> m_queue;
    std::vector<std::uint32_t> m_cut;  // payers of the cut

    Cost m_max_value = 0;
    Cost m_cut_sum = 0;
    std::size_t m_cuts = 0;
};

}  // namespace relaxation
