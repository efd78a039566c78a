// The landmark-cut estimate on small relaxed tasks: values known by hand
// (one action with several units paying once, a dead end, a goal already
// there), and on random tasks never above the fewest actions of a relaxed
// plan, found by breadth-first search over the sets of facts reached, where
// one step of an action fires every unit of it whose preconditions hold.
#include "relaxation/lm_cut.h"
#include "relaxation/relaxed_task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

using relaxation::Fact;
using relaxation::LmCut;
using relaxation::NONE;
using relaxation::RelaxedTask;

struct UnitSpec {
    std::vector<Fact> pre;
    std::vector<Fact> adds;
    std::uint32_t action;  // NONE: a unit of cost 0 without an action
};

struct Case {
    std::string name;
    std::size_t facts;
    std::size_t actions;
    std::vector<UnitSpec> units;
    std::vector<Fact> state;
    Fact goal;
    LmCut::Cost value, max_value, cut_sum;
};

RelaxedTask make_task(std::size_t facts, const std::vector<UnitSpec>& units)
{
    RelaxedTask task(facts);
    for (const UnitSpec& u : units)
        task.add_unit(u.pre, u.adds, u.action, u.action == NONE ? 0 : 1);
    task.finish();
    return task;
}

TEST(LmCut, ValuesKnownByHand)
{
    const LmCut::Cost dead = LmCut::DEAD_END;
    // Fact 0 is the state in every case but the last ones.
    const std::vector<Case> cases = {
        {"a chain of two actions", 3, 2, {{{0}, {1}, 0}, {{1}, {2}, 1}}, {0}, 2, 2, 2, 2},
        // Goal 3 needs 1 and 2, each from its own action: the max value is
        // 1, the two cuts give 2.
        {"two goals, two actions", 4, 2, {{{0}, {1}, 0}, {{0}, {2}, 1}, {{1, 2}, {3}, NONE}}, {0}, 3, 2, 1, 2},
        // One action whose two effects are units of their own gives both
        // goals in one step: the cuts share its cost.
        {"two effects of one action", 4, 1, {{{0}, {1}, 0}, {{0}, {2}, 0}, {{1, 2}, {3}, NONE}}, {0}, 3, 1, 1, 1},
        // Action 0 gives 1, and 2 when 1 already holds: two steps. The cut
        // of unit 2 empties the action's cost, and the value is the max value.
        {"a conditional effect after its own action", 3, 1, {{{0}, {1}, 0}, {{1}, {2}, 0}}, {0}, 2, 2, 2, 1},
        // Goal 3 from 1 (action 0) or 2 (action 1), then action 2: any
        // plan takes one of 0, 1 and then 2.
        {"a choice, then a step", 4, 3, {{{0}, {1}, 0}, {{0}, {2}, 1}, {{1}, {3}, 2}, {{2}, {3}, 2}}, {0}, 3, 2, 2, 2},
        {"a goal of the state", 2, 1, {{{0}, {1}, 0}}, {1}, 1, 0, 0, 0},
        {"a dead end", 3, 1, {{{2}, {1}, 0}}, {0}, 1, dead, 0, 0},
        // A unit without preconditions fires from an empty state.
        {"a free unit", 2, 1, {{{}, {0}, 0}, {{0}, {1}, NONE}}, {}, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const RelaxedTask task = make_task(c.facts, c.units);
        LmCut lm_cut(task, c.actions);
        EXPECT_EQ(lm_cut.value(c.state, c.goal), c.value) << c.name;
        EXPECT_EQ(lm_cut.max_value(), c.max_value) << c.name;
        EXPECT_EQ(lm_cut.cut_sum(), c.cut_sum) << c.name;
        // The working arrays are reused: a second call gives the same.
        EXPECT_EQ(lm_cut.value(c.state, c.goal), c.value) << c.name;
    }
}

// The fewest action steps from `state` to `goal` ignoring deletes, or -1.
int fewest_steps(std::size_t facts, std::size_t actions, const std::vector<UnitSpec>& units,
                 const std::vector<Fact>& state, Fact goal)
{
    auto closure = [&](std::uint32_t set) {
        // Units without an action fire by themselves, as often as they can.
        for (bool grew = true; grew;) {
            grew = false;
            for (const UnitSpec& u : units) {
                if (u.action != NONE)
                    continue;
                bool holds = true;
                for (Fact f : u.pre)
                    holds = holds && ((set >> f) & 1u);
                std::uint32_t next = set;
                if (holds)
                    for (Fact f : u.adds)
                        next |= 1u << f;
                grew = grew || next != set;
                set = next;
            }
        }
        return set;
    };
    std::uint32_t start = 0;
    for (Fact f : state)
        start |= 1u << f;
    std::vector<int> depth(std::size_t{1} << facts, -1);
    std::deque<std::uint32_t> queue{closure(start)};
    depth[queue.front()] = 0;
    while (!queue.empty()) {
        const std::uint32_t set = queue.front();
        queue.pop_front();
        if ((set >> goal) & 1u)
            return depth[set];
        for (std::uint32_t a = 0; a < actions; ++a) {
            std::uint32_t next = set;
            for (const UnitSpec& u : units) {
                if (u.action != a)
                    continue;
                bool holds = true;
                for (Fact f : u.pre)
                    holds = holds && ((set >> f) & 1u);
                if (holds)
                    for (Fact f : u.adds)
                        next |= 1u << f;
            }
            next = closure(next);
            if (depth[next] < 0) {
                depth[next] = depth[set] + 1;
                queue.push_back(next);
            }
        }
    }
    return -1;
}

TEST(LmCut, NeverAboveTheFewestRelaxedSteps)
{
    // Raw engine output only: the distributions of the standard library
    // differ between implementations.
    std::mt19937 random(38);
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    int above_max = 0;
    for (int round = 0; round < 400; ++round) {
        const std::size_t facts = 4 + pick(5);
        const std::size_t actions = 1 + pick(4);
        std::vector<UnitSpec> units(2 + pick(8));
        for (UnitSpec& u : units) {
            u.action = pick(5) == 0 ? NONE : pick(static_cast<std::uint32_t>(actions));
            for (std::uint32_t k = pick(3); k > 0; --k)
                u.pre.push_back(pick(static_cast<std::uint32_t>(facts)));
            for (std::uint32_t k = 1 + pick(2); k > 0; --k)
                u.adds.push_back(pick(static_cast<std::uint32_t>(facts)));
        }
        // The goal needs two or three facts at once, where cuts add up.
        const Fact goal = static_cast<Fact>(facts - 1);
        units.push_back({{}, {goal}, NONE});
        for (std::uint32_t k = 2 + pick(2); k > 0; --k)
            units.back().pre.push_back(1 + pick(static_cast<std::uint32_t>(facts - 2)));
        const std::vector<Fact> state{0};
        const RelaxedTask task = make_task(facts, units);
        LmCut lm_cut(task, actions);
        const LmCut::Cost h = lm_cut.value(state, goal);
        const int steps = fewest_steps(facts, actions, units, state, goal);
        if (steps < 0) {
            EXPECT_EQ(h, LmCut::DEAD_END) << "round " << round;
            continue;
        }
        EXPECT_LE(h, steps) << "round " << round;
        EXPECT_GE(h, lm_cut.max_value()) << "round " << round;
        above_max += h > lm_cut.max_value();
    }
    // The cuts add something over the max value on some of the tasks.
    EXPECT_GT(above_max, 0);
}

}  // namespace
