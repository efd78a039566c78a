// A* search with an admissible estimate: the plan it finds is a shortest one,
// and under a bound, a search that ends without a plan proves that no plan of
// fewer actions exists.
//
// The Space is that of greedy_search.h, and in addition gives
//   bool is_goal(Node) const;
//   void set_parent(Node, Node parent, std::size_t action);
// and its successor() returns the recorded node also when it is not new, so
// that a shorter path to it can replace the one it was first met by. The
// Estimator gives
//   using Value;  static constexpr Value DEAD_END;
//   Value estimate(Node);   a lower bound on the actions to a goal, or DEAD_END
// Actions cost one each. Nodes are taken by f = g + h, ties to the deeper
// one, then to the first queued: the order is the same on every machine. The
// goal is tested when a node is taken, so that the first goal taken is at the
// least f. A node met again by a shorter path is queued again (reopened), so
// an estimate that is admissible but not consistent still gives the shortest.
#pragma once

#include "search/greedy_search.h"

#include <cstddef>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

namespace search {

struct AstarOptions {
    std::size_t bound = 0;  // only plans of fewer actions (0: any plan)
};

template <class Space, class Estimator>
Result astar(Space& space, Estimator& estimator, AstarOptions options = {})
{
    using Node = typename Space::Node;
    using Value = typename Estimator::Value;
    struct Entry {
        std::size_t f, g;
        std::uint64_t serial;
        Node node;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const
        {
            if (a.f != b.f)
                return a.f > b.f;
            if (a.g != b.g)
                return a.g < b.g;
            return a.serial > b.serial;
        }
    };
    struct Known {
        std::size_t g;
        Value h;
    };
    Result result;
    std::priority_queue<Entry, std::vector<Entry>, Later> open;
    std::unordered_map<Node, Known> known;
    std::uint64_t serial = 0;
    // Queues node at path length g unless a plan through it reaches the bound.
    auto queue = [&](Node node, std::size_t g, Value h) {
        const std::size_t f = g + static_cast<std::size_t>(h);
        if (options.bound == 0 || f < options.bound)
            open.push({f, g, serial++, node});
    };
    const Step<Node> init = space.initial();
    const Value h0 = estimator.estimate(init.node);
    known.emplace(init.node, Known{0, h0});
    if (h0 != Estimator::DEAD_END)
        queue(init.node, 0, h0);
    while (!open.empty()) {
        const Entry entry = open.top();
        open.pop();
        if (entry.g != known.at(entry.node).g)
            continue;  // met again by a shorter path since
        if (space.is_goal(entry.node)) {
            result.found = true;
            space.plan(entry.node, result.plan);
            break;
        }
        ++result.expansions;
        const std::size_t g = entry.g + 1;
        for (std::size_t a = 0; a < space.action_count(); ++a) {
            if (!space.applicable(entry.node, a))
                continue;
            const Step<Node> next = space.successor(entry.node, a);
            if (next.is_new) {
                const Value h = estimator.estimate(next.node);
                known.emplace(next.node, Known{g, h});
                if (h != Estimator::DEAD_END)
                    queue(next.node, g, h);
                continue;
            }
            Known& k = known.at(next.node);
            if (g >= k.g)
                continue;
            k.g = g;
            space.set_parent(next.node, entry.node, a);
            if (k.h != Estimator::DEAD_END)
                queue(next.node, g, k.h);
        }
    }
    result.evaluations = static_cast<long>(known.size());
    return result;
}

}  // namespace search
