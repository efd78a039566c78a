// Enforced hill-climbing on the helpful actions: from the current node, a
// breadth-first search over helpful actions until a node with a lower first
// value is met, which becomes the current node; the goal ends it.
//
// It takes the space and the evaluator of the lazy search (greedy_search.h):
// evaluate(Node, values) values a node and finds its helpful actions, the
// first value is the one climbed. Where the independent parts of a problem
// each have plateaus (a subproblem whose relaxation misleads, in every
// place), a best-first search explores the product of the plateaus, while
// the climb crosses them one at a time.
//
// It is not complete: it ends without a plan when a breadth-first search
// runs out of successors without a better node, or when one expands more
// than `breadth_limit` nodes; the caller then searches otherwise. A
// breadth-first search on the helpful actions that runs out is made again on
// every applicable action (an escape from a trap of the relaxation, such as
// a block stacked too early, is seldom helpful).
// Each breadth-first search marks what it met by a stamp, so a node met in an
// earlier one is met again. A goal ends the search the first time it is met,
// so a node that is not new is never a goal.
#pragma once

#include "search/greedy_search.h"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace search {

struct HillClimbingOptions {
    long breadth_limit = 0;  // expansions of one breadth-first search before it gives up (0: no limit)
};

template <class Space, class Evaluator>
Result enforced_hill_climbing(Space& space, Evaluator& evaluator, HillClimbingOptions options)
{
    using Node = typename Space::Node;
    using Value = typename Evaluator::Value;
    using Values = std::array<Value, Evaluator::VALUES>;
    Result result;
    const Step<Node> init = space.initial();
    if (ends_at(space, init, result))
        return result;
    Values values{};
    if (!evaluator.evaluate(init.node, values))
        return result;
    Value current = values[0];

    // The breadth-first queue, from `head`: each node with the range in
    // `actions` of the actions to try from it, taken when it was valued.
    struct Entry {
        Node node;
        std::size_t begin, end;
    };
    std::vector<Entry> layer;
    std::vector<std::size_t> actions;
    std::unordered_map<Node, unsigned> met;  // node -> the stamp of the search that met it
    unsigned stamp = 0;
    bool all = false;  // every applicable action, not only the helpful ones
    auto queue = [&](Node node) {
        const std::size_t begin = actions.size();
        for (std::size_t a = 0; a < space.action_count(); ++a)
            if ((all || evaluator.is_helpful(a)) && space.applicable(node, a))
                actions.push_back(a);
        layer.push_back({node, begin, actions.size()});
    };
    Node from = init.node;
    for (bool climbed = true; climbed || !all;) {
        // A search on the helpful actions that stalls is made again on all.
        all = !climbed;
        climbed = false;
        ++stamp;
        layer.clear();
        actions.clear();
        met[from] = stamp;
        queue(from);
        for (std::size_t head = 0; head < layer.size() && !climbed; ++head) {
            if (options.breadth_limit > 0 && static_cast<long>(head) >= options.breadth_limit) {
                result.evaluations = evaluator.evaluations();
                return result;
            }
            ++result.expansions;
            const Entry entry = layer[head];
            for (std::size_t k = entry.begin; k < entry.end; ++k) {
                const Step<Node> step = space.successor(entry.node, actions[k]);
                if (ends_at(space, step, result)) {
                    result.evaluations = evaluator.evaluations();
                    return result;
                }
                unsigned& seen = met[step.node];
                if (seen == stamp)
                    continue;
                seen = stamp;
                if (!evaluator.evaluate(step.node, values))
                    continue;
                if (values[0] < current) {
                    current = values[0];
                    from = step.node;
                    climbed = true;
                    break;
                }
                queue(step.node);
            }
        }
    }
    result.evaluations = evaluator.evaluations();
    return result;
}

}  // namespace search
