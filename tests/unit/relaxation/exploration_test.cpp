// Summed costs that double at every step of a chain, as in the problem of a
// sample of several states, where each step needs its condition in every
// copy: the exploration must reach every fact at bounded memory, without
// overflowing, and take the facts cheapest first, in the order reached.
// The relevant part of a task must take its relevant facts as the whole
// task does.
#include "relaxation/exploration.h"
#include "relaxation/extraction.h"
#include "relaxation/relaxed_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using relaxation::Combine;
using relaxation::Exploration;
using relaxation::Fact;
using Sum = Exploration<Combine::SUM>;

TEST(Exploration, SummedCostsThatDoubleStayBoundedAndInOrder)
{
    // Facts a_i = 2i and b_i = 2i + 1; {a_i, b_i} gives a_{i+1} and b_{i+1} at
    // cost 1, so a_i costs 2^i - 1 until the costs stop at MAX_SUM. Steps
    // past 64 would overflow a 64-bit cost; past 40, buckets per cost would
    // not fit in memory.
    const std::uint32_t steps = 80;
    relaxation::RelaxedTask task(2 * (steps + 1));
    for (std::uint32_t i = 0; i < steps; ++i) {
        const Fact pre[] = {2 * i, 2 * i + 1};
        const Fact adds[] = {2 * i + 2, 2 * i + 3};
        task.add_unit(pre, adds, i, 1);
    }
    task.finish();
    Sum exploration(task);
    for (int run = 0; run < 2; ++run) {  // the second starts from what the first left
        exploration.start();
        exploration.reach(0, 0, relaxation::NONE);
        exploration.reach(1, 0, relaxation::NONE);
        std::vector<Fact> taken;
        EXPECT_FALSE(exploration.run([&](Fact f) {
            taken.push_back(f);
            return relaxation::Next::GO_ON;
        }));
        ASSERT_EQ(taken.size(), task.fact_count()) << "run " << run;
        Sum::Cost expected = 0;
        for (std::uint32_t i = 0; i <= steps; ++i) {
            // Taken in the order reached: a_i, then b_i.
            EXPECT_EQ(taken[2 * i], 2 * i) << "run " << run;
            EXPECT_EQ(taken[2 * i + 1], 2 * i + 1) << "run " << run;
            EXPECT_EQ(exploration.cost(2 * i), expected) << "a_" << i;
            EXPECT_EQ(exploration.cost(2 * i + 1), expected) << "b_" << i;
            expected = std::min(std::min(2 * expected, Sum::MAX_SUM) + 1, Sum::MAX_SUM);
        }
        EXPECT_EQ(exploration.cost(2 * steps), Sum::MAX_SUM);
        EXPECT_EQ(exploration.supporter(2 * steps), steps - 1);
    }
}

TEST(Exploration, AFactDearerThanTheBucketsTakesItsCheaperCost)
{
    // g is reached dear from a fact of a chain of doublings first, then cheaply by
    // a second unit whose condition is taken later; it keeps the cheaper
    // cost and unit, and is taken once.
    const std::uint32_t steps = 30;  // a_30 costs 2^30 - 1
    relaxation::RelaxedTask task(2 * (steps + 1) + 3);
    for (std::uint32_t i = 0; i < steps; ++i) {
        const Fact pre[] = {2 * i, 2 * i + 1};
        const Fact adds[] = {2 * i + 2, 2 * i + 3};
        task.add_unit(pre, adds, i, 1);
    }
    const Fact g = 2 * (steps + 1), h = g + 1, start = g + 2;
    const Fact dear[] = {2 * 20};  // a_20 costs 2^20 - 1, past the buckets
    task.add_unit(dear, std::vector<Fact>{g}, 100, 1'000'000'000);
    const Fact cheap[] = {start};
    task.add_unit(cheap, std::vector<Fact>{h}, 101, 2'000'000);
    task.add_unit(std::vector<Fact>{h}, std::vector<Fact>{g}, 102, 1);
    task.finish();
    Sum exploration(task);
    exploration.start();
    exploration.reach(0, 0, relaxation::NONE);
    exploration.reach(1, 0, relaxation::NONE);
    exploration.reach(start, 0, relaxation::NONE);
    std::vector<std::pair<Fact, Sum::Cost>> taken;
    exploration.run([&](Fact f) {
        taken.emplace_back(f, exploration.cost(f));
        return relaxation::Next::GO_ON;
    });
    EXPECT_EQ(exploration.cost(g), 2'000'001);
    EXPECT_EQ(exploration.supporter(g), steps + 2);  // the unit from h
    EXPECT_EQ(std::count_if(taken.begin(), taken.end(), [g](const auto& t) { return t.first == g; }), 1);
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end(),
                               [](const auto& x, const auto& y) { return x.second < y.second; }));
}

TEST(Exploration, InnerFactsAreToldAtOnceAndOrFactsAskForTheirAlternative)
{
    // a and b at the start; o = c | b, p = the and-fact of a. Layer 1 is
    // c (from p, told while a is taken), then d (from o, told while b is
    // taken, before b's own needer), then e (from b). Had p or o waited in
    // the buckets, or o come after b's needers, the order would differ.
    const Fact a = 0, b = 1, c = 2, d = 3, e = 4;
    relaxation::RelaxedTask task(5);
    const Fact o = task.add_or(std::vector<Fact>{c, b});
    const Fact p = task.add_and(std::vector<Fact>{a});
    const std::uint32_t from_p = task.add_unit(std::vector<Fact>{p}, std::vector<Fact>{c}, 7, 1);
    const std::uint32_t from_o = task.add_unit(std::vector<Fact>{o}, std::vector<Fact>{d}, 8, 1);
    task.add_unit(std::vector<Fact>{b}, std::vector<Fact>{e}, 9, 1);
    task.finish();
    using Layers = Exploration<Combine::MAX, relaxation::Nodes::AND_OR>;
    Layers exploration(task);
    relaxation::Extraction extraction(task, 10);
    for (int run = 0; run < 2; ++run) {
        exploration.start();
        exploration.reach(a, 0, relaxation::NONE);
        exploration.reach(b, 0, relaxation::NONE);
        exploration.fire_free_units();
        std::vector<Fact> taken;
        exploration.run([&](Fact f) {
            taken.push_back(f);
            return relaxation::Next::GO_ON;
        });
        EXPECT_EQ(taken, (std::vector<Fact>{a, b, c, d, e})) << "run " << run;
        EXPECT_EQ(exploration.cost(o), 0);
        EXPECT_EQ(exploration.supporter(o), b);  // the alternative, not a unit
        EXPECT_EQ(exploration.cost(c), 1);
        EXPECT_EQ(exploration.supporter(c), from_p);
        EXPECT_EQ(exploration.supporter(d), from_o);
        // Back from c and d: o asks for b, of the start; p for a through its own unit.
        extraction.start();
        extraction.need(exploration, c);
        extraction.need(exploration, d);
        std::vector<std::uint32_t> used;
        extraction.run(exploration, [&](std::uint32_t u, Fact) { used.push_back(u); });
        std::sort(used.begin(), used.end());
        EXPECT_EQ(used, (std::vector<std::uint32_t>{exploration.supporter(p), from_p, from_o})) << "run " << run;
    }
}

// Each relevant fact taken, in order, with its cost and the action of its
// unit (each unit of the tests stands for an action of its own number).
template <class E>
std::vector<std::vector<std::int64_t>> relevant_trace(const relaxation::RelaxedTask& task, E& exploration,
                                                      const std::vector<Fact>& state,
                                                      const std::vector<char>& relevant)
{
    exploration.start();
    for (Fact f : state)
        if (relevant[f])
            exploration.reach(f, 0, relaxation::NONE);
    exploration.fire_free_units();
    std::vector<std::vector<std::int64_t>> trace;
    exploration.run([&](Fact f) {
        if (relevant[f]) {
            const std::uint32_t u = exploration.supporter(f);
            trace.push_back({f, exploration.cost(f), u == relaxation::NONE ? -1 : task.unit(u).action});
        }
        return relaxation::Next::GO_ON;
    });
    return trace;
}

TEST(Exploration, TheRelevantPartTakesTheRelevantFactsAsTheWholeTaskDoes)
{
    // Random tasks; the states are random sets of what the start reaches,
    // given whole to the whole task and cut to their relevant facts for the
    // part, the empty state among them.
    std::mt19937 random(7);
    std::size_t left_out = 0;
    for (int round = 0; round < 40; ++round) {
        const std::uint32_t facts = 30;
        relaxation::RelaxedTask whole(facts);
        for (std::uint32_t u = 0; u < 60; ++u) {
            std::vector<Fact> pre(random() % 4), adds(1 + random() % 3);
            for (Fact& f : pre)
                f = random() % facts;
            for (Fact& f : adds)
                f = random() % facts;
            std::sort(pre.begin(), pre.end());
            pre.erase(std::unique(pre.begin(), pre.end()), pre.end());
            whole.add_unit(pre, adds, u, random() % 3);
        }
        whole.finish();
        const std::vector<Fact> start = {0, 1, 2, 3}, targets = {27, 28, 29};
        std::vector<char> relevant;
        const relaxation::RelaxedTask part = relaxation::relevant_part(whole, start, targets, relevant);
        left_out += whole.unit_count() - part.unit_count();
        // What the start reaches: the whole task explored from it.
        Sum from_start(whole);
        from_start.start();
        for (Fact f : start)
            from_start.reach(f, 0, relaxation::NONE);
        from_start.fire_free_units();
        from_start.run([](Fact) { return relaxation::Next::GO_ON; });
        std::vector<Fact> reachable;
        for (Fact f = 0; f < facts; ++f)
            if (from_start.reached(f))
                reachable.push_back(f);
        Sum whole_sum(whole), part_sum(part);
        Exploration<Combine::MAX> whole_max(whole), part_max(part);
        const std::vector<char> all(facts, 1);
        for (int s = 0; s < 6; ++s) {
            std::vector<Fact> state;
            for (Fact f : reachable)
                if (s > 0 && random() % 3 == 0)
                    state.push_back(f);
            auto keep = [&](std::vector<std::vector<std::int64_t>> trace) {
                std::erase_if(trace, [&](const std::vector<std::int64_t>& t) { return !relevant[t[0]]; });
                return trace;
            };
            EXPECT_EQ(keep(relevant_trace(whole, whole_sum, state, all)),
                      relevant_trace(part, part_sum, state, relevant))
                << "round " << round << ", state " << s;
            EXPECT_EQ(keep(relevant_trace(whole, whole_max, state, all)),
                      relevant_trace(part, part_max, state, relevant))
                << "round " << round << ", state " << s;
        }
    }
    EXPECT_GT(left_out, 0u);  // the part is smaller
}

}  // namespace
