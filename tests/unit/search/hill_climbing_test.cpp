// Enforced hill-climbing: it crosses a plateau breadth-first, escapes over an
// action that is not helpful when the helpful ones run out, and ends without
// a plan where no better node can be reached, so that the caller searches
// otherwise.
#include "search/hill_climbing.h"
#include "tests/unit/search/graph_space.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The evaluator of the lazy searches over a graph: one value per node, a
// negative value a dead end; the helpful actions are the helpful edges
// leaving the node valued last.
struct Valued : search_test::GraphSpace {
    Valued(std::vector<Edge> graph_edges, std::vector<int> values, int goal_node)
        : GraphSpace(std::move(graph_edges), static_cast<int>(values.size()), goal_node), h(std::move(values))
    {
    }
    using Value = int;
    static constexpr std::size_t VALUES = 1;
    bool evaluate(int node, std::array<int, 1>& v)
    {
        ++count;
        last = node;
        v[0] = h[node];
        return h[node] >= 0;
    }
    bool is_helpful(std::size_t a) const { return edges[a].from == last && edges[a].helpful; }
    long evaluations() const { return count; }

    std::vector<int> h;
    int last = -1;
    long count = 0;
};

TEST(HillClimbing, CrossesPlateausAndEscapesOverUnhelpfulActions)
{
    // 0 (3) -> 1 (3) -> 2 (2) -> goal 3: a plateau of one step, on helpful
    // edges. The helpful edge 0 -> 4 leads to a node of the same value with no
    // way on; breadth-first, 1 is met all the same.
    Valued plateau({{0, 4, true}, {0, 1, true}, {1, 2, true}, {2, 3, true}}, {3, 3, 2, 1, 3}, 3);
    search::Result r = search::enforced_hill_climbing(plateau, plateau, {});
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.plan, (std::vector<std::size_t>{1, 2, 3}));

    // From 0 the only helpful edge leads to a node of the same value without
    // successors; the way on (0 -> 2) is not helpful, so the search on every
    // action takes it.
    Valued trap({{0, 1, true}, {0, 2, false}, {2, 3, true}}, {2, 2, 1, 0}, 3);
    r = search::enforced_hill_climbing(trap, trap, {});
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.plan, (std::vector<std::size_t>{1, 2}));
}

TEST(HillClimbing, EndsWithoutAPlanWhereNothingBetterIsReachable)
{
    const struct {
        const char* what;
        std::vector<search_test::GraphSpace::Edge> edges;
        std::vector<int> h;
        long breadth_limit;
    } cases[] = {
        // 0 climbs to 1 (value 1), a dead end in truth; the goal 3 is only
        // reached through 2, which the climb has left behind.
        {"committed to a dead end", {{0, 1, true}, {0, 2, true}, {2, 3, true}}, {2, 1, 2, 0}, 0},
        // The way to the goal needs three expansions on the plateau.
        {"over the breadth limit", {{0, 1, true}, {1, 2, true}, {2, 3, true}, {3, 4, true}}, {4, 4, 4, 4, 0}, 2},
        {"initial dead end", {{0, 1, true}}, {-1, 0}, 0},
    };
    for (const auto& c : cases) {
        Valued g(c.edges, c.h, static_cast<int>(c.h.size()) - 1);
        const search::Result r = search::enforced_hill_climbing(g, g, {.breadth_limit = c.breadth_limit});
        EXPECT_FALSE(r.found) << c.what;
        EXPECT_TRUE(r.plan.empty()) << c.what;
    }
}

}  // namespace
