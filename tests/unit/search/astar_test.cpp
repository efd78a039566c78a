// A* gives a shortest plan even where its estimate leads it first to a node
// by a longer path, and under a bound it finds a plan exactly when one of
// fewer actions exists.
#include "search/astar.h"
#include "tests/unit/search/graph_space.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace {

// Goal 4. The long way 0-1-2-3-4 looks free to the estimate; the short way
// 0-5-3-4 passes node 5, which it values at its true distance 2. So node 3 is
// first met at depth 3, then again at depth 2 once 5 is taken, and so is 4.
// The estimate is admissible but not consistent (h(5) > 1 + h(3)).
struct Graph : search_test::GraphSpace {
    Graph() : GraphSpace({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 5}, {5, 3}}, 6, 4) {}
    std::array<int, 6> h = {0, 0, 0, 0, 0, 2};

    using Value = int;
    static constexpr int DEAD_END = INT_MAX;
    int estimate(int node) { return h[node]; }
};

TEST(Astar, ReopensANodeMetAgainByAShorterPathAndHonoursTheBound)
{
    const struct {
        std::size_t bound;
        bool found;
        std::vector<std::size_t> plan;  // edge indices
    } cases[] = {
        {0, true, {4, 5, 3}},  // no bound: the shortest plan, not the first path met
        {4, true, {4, 5, 3}},  // under a bound above its length
        {3, false, {}},        // no plan of fewer than 3 actions exists
    };
    for (const auto& c : cases) {
        Graph g;
        const search::Result r = search::astar(g, g, {.bound = c.bound});
        EXPECT_EQ(r.found, c.found) << "bound " << c.bound;
        EXPECT_EQ(r.plan, c.plan) << "bound " << c.bound;
    }
    Graph dead;
    dead.h[5] = Graph::DEAD_END;  // a dead end is never expanded
    EXPECT_EQ(search::astar(dead, dead).plan, (std::vector<std::size_t>{0, 1, 2, 3}));
}

}  // namespace
