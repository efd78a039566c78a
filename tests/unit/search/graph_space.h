// An explicit graph as a search space, for the tests of the searches: node 0
// starts, each edge is an action applicable at its tail, and a node's plan
// is the path of the edges that first reached it (or that an optimal search
// set since).
#pragma once

#include "search/greedy_search.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace search_test {

struct GraphSpace {
    struct Edge {
        int from;
        int to;
        bool helpful = false;
    };

    GraphSpace(std::vector<Edge> graph_edges, int nodes, int goal_node)
        : edges(std::move(graph_edges)), goal(goal_node), seen(nodes, false), parent(nodes, -1)
    {
    }

    using Node = int;
    search::Step<int> initial()
    {
        seen[0] = true;
        return {0, true, goal == 0};
    }
    std::size_t action_count() const { return edges.size(); }
    bool applicable(int node, std::size_t a) const { return edges[a].from == node; }
    search::Step<int> successor(int, std::size_t a)
    {
        const int to = edges[a].to;
        const bool is_new = !seen[to];
        if (is_new) {
            seen[to] = true;
            parent[to] = static_cast<int>(a);
        }
        return {to, is_new, to == goal};
    }
    bool is_goal(int node) const { return node == goal; }
    void set_parent(int node, int, std::size_t a) { parent[node] = static_cast<int>(a); }
    void plan(int node, std::vector<std::size_t>& actions) const
    {
        actions.clear();
        for (; parent[node] >= 0; node = edges[parent[node]].from)
            actions.insert(actions.begin(), static_cast<std::size_t>(parent[node]));
    }

    std::vector<Edge> edges;
    int goal;
    std::vector<bool> seen;
    std::vector<int> parent;  // the edge that first reached each node
};

}  // namespace search_test
