// The bound on the plan length, in the eager and the lazy search: a bound
// turns the greedy search from the long plan its heuristic leads to onto a
// shorter one, and a bound at or below the shortest plan's length leaves
// none. A low weight on the estimate turns the lazy search onto the short
// path as well.
#include "search/greedy_search.h"
#include "tests/unit/search/graph_space.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Node 0 starts two paths to the goal 6: 0-1-2-3-4-6, along which the
// heuristic falls, and 0-5-6, whose middle it values worst. Greedy search
// takes the long one. The graph is the space, and the evaluator of either
// search.
struct Graph : search_test::GraphSpace {
    Graph() : GraphSpace({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {0, 5}, {5, 6}}, 7, 6) {}
    std::array<int, 7> h = {6, 4, 3, 2, 1, 9, 0};

    // The evaluator of both searches; no action is helpful.
    using Value = int;
    using Key = int;
    static constexpr std::size_t VALUES = 1;
    int evaluate(int node) { return h[node]; }
    bool evaluate(int node, std::array<int, 1>& values)
    {
        values[0] = h[node];
        return true;
    }
    bool dead_end(int) const { return false; }
    int key(int, int value) const { return value; }
    void find_helpful(int) {}
    bool is_helpful(std::size_t) const { return false; }
    void improved(int, int) {}
    long evaluations() const { return 0; }
};

struct Case {
    int goal;
    std::size_t bound;
    bool found;
    std::vector<std::size_t> plan;  // edge indices
};

const std::vector<std::size_t> LONG = {0, 1, 2, 3, 4};
const std::vector<std::size_t> SHORT = {5, 6};

const Case CASES[] = {
    {6, 0, true, LONG},    // no bound: the greedy plan
    {6, 6, true, LONG},    // the greedy plan is under the bound
    {6, 5, true, SHORT},   // a bound of its length turns the search to the short path
    {6, 3, true, SHORT},   // the shortest plan, one below the bound
    {6, 2, false, {}},     // at the shortest plan's length: none
    {6, 1, false, {}},     // the start needs an action, and one is too many
    {0, 1, true, {}},      // the start is a goal: the empty plan is under any bound
};

TEST(PathBound, BoundedEagerSearch)
{
    for (const Case& c : CASES) {
        Graph g;
        g.goal = c.goal;
        const search::Result r = search::greedy_eager(g, g, {.bound = c.bound});
        EXPECT_EQ(r.found, c.found) << "bound " << c.bound;
        EXPECT_EQ(r.plan, c.plan) << "bound " << c.bound;
    }
}

TEST(PathBound, BoundedLazySearch)
{
    for (const Case& c : CASES) {
        Graph g;
        g.goal = c.goal;
        const search::Result r = search::greedy_lazy(g, g, {.bound = c.bound});
        EXPECT_EQ(r.found, c.found) << "bound " << c.bound;
        EXPECT_EQ(r.plan, c.plan) << "bound " << c.bound;
    }
}

// Along the long path the estimate falls by less than the path grows, so
// g + h rises there while greedy search, by h alone, follows it; g + 5h
// still follows it, g + h takes the short path.
TEST(PathBound, WeightedLazySearch)
{
    const struct {
        unsigned weight;
        std::vector<std::size_t> plan;
    } cases[] = {{0, LONG}, {5, LONG}, {1, SHORT}};
    for (const auto& c : cases) {
        Graph g;
        g.h = {6, 5, 5, 4, 3, 5, 0};
        const search::Result r = search::greedy_lazy(g, g, {.weight = c.weight});
        EXPECT_TRUE(r.found) << "weight " << c.weight;
        EXPECT_EQ(r.plan, c.plan) << "weight " << c.weight;
    }
}

}  // namespace
