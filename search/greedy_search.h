// Greedy best-first search with preferred operators, eager and lazy, over a
// search space and an evaluator that the caller adapts to its states.
//
// A Space gives
//   using Node;                     a copyable handle of a state (a pointer, an id)
//   Step<Node> initial();           the initial node, recorded as met
//   std::size_t action_count() const;
//   bool applicable(Node, std::size_t action);
//   Step<Node> successor(Node, std::size_t action);   records a new node
//   void plan(Node, std::vector<std::size_t>& actions) const;
// Step::is_goal may be left false for a node that is not new: a goal ends
// the search the first time it is met. The space owns its nodes.
//
// The eager search (greedy_eager) values a successor when it is made. Its
// Evaluator gives
//   using Value; using Key;         a value, and the open-list key made of it
//   Value evaluate(Node);           bool dead_end(Value) const;
//   Key key(Node, Value) const;
//   void find_helpful(Node);        bool is_helpful(std::size_t action) const;
//   void improved(Node, Value);     told of the initial value and each new best
//   long evaluations() const;
// A dead-end successor stays recorded but is not queued. A node is expanded
// once even when it is queued on both lists.
//
// The lazy search (greedy_lazy) queues a node's applicable actions with the
// node's values, and makes a successor only when its entry is taken. Its
// Evaluator gives
//   using Value; static constexpr std::size_t VALUES;
//   bool evaluate(Node, std::array<Value, VALUES>&);   false for a dead end;
//                                                      also finds the helpful actions
//   bool is_helpful(std::size_t action) const;         long evaluations() const;
// A new best of any value boosts the preferred lists.
//
// Both take a bound on the plan length (path_bound.h): with bound N > 0 they
// look only for plans of fewer than N actions, and a node that cannot lead
// to one is neither valued nor queued.
#pragma once

#include "search/open_list.h"
#include "search/path_bound.h"

#include <array>
#include <cstddef>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace search {

// A node as the space returns it.
template <class Node>
struct Step {
    Node node;
    bool is_new;
    bool is_goal;
};

// What a search reports.
struct Result {
    bool found = false;
    std::vector<std::size_t> plan;  // the space's action indices, first to last
    long evaluations = 0;
    long expansions = 0;
    long preferred_expansions = 0;  // expansions taken from a preferred list
};

// How the eager search starts and breaks ties.
struct EagerOptions {
    bool initial_preferred = true;  // the initial node goes on the preferred list too
    bool preferred_first = true;    // the preferred list wins a tie of turns
    std::size_t bound = 0;          // only plans of fewer actions (0: any plan)
};

// What the lazy search looks for.
struct LazyOptions {
    std::size_t bound = 0;  // only plans of fewer actions (0: any plan)
    // 0: greedy, the lists ordered by each value h; W > 0: by g + W * h, g
    // the node's path length, so that shorter paths come first among equal
    // estimates (a weighted search: the lower W, the shorter its plans tend
    // to be, and the longer it takes).
    unsigned weight = 0;
};

// Records the plan of a goal node in `result`; true when the node is one.
template <class Space>
bool ends_at(Space& space, const Step<typename Space::Node>& step, Result& result)
{
    if (step.is_goal) {
        result.found = true;
        space.plan(step.node, result.plan);
    }
    return step.is_goal;
}

template <class Space, class Evaluator>
Result greedy_eager(Space& space, Evaluator& evaluator, EagerOptions options)
{
    using Node = typename Space::Node;
    using Value = typename Evaluator::Value;
    Result result;
    const Step<Node> init = space.initial();
    if (ends_at(space, init, result))
        return result;
    PathBound<Node> bound(options.bound);
    if (!bound.admit(init.node, 0))
        return result;
    AlternationOpenList<typename Evaluator::Key, Node> open(options.preferred_first);
    Value best = evaluator.evaluate(init.node);
    if (!evaluator.dead_end(best)) {
        evaluator.improved(init.node, best);
        open.push(evaluator.key(init.node, best), init.node, options.initial_preferred);
    }
    std::unordered_set<Node> expanded;
    Node node;
    bool preferred = false;
    while (open.pop(node, preferred)) {
        if (!expanded.insert(node).second)
            continue;
        ++result.expansions;
        if (preferred)
            ++result.preferred_expansions;
        evaluator.find_helpful(node);
        const std::size_t length = bound.successor_length(node);
        for (std::size_t a = 0; a < space.action_count(); ++a) {
            if (!space.applicable(node, a))
                continue;
            const Step<Node> next = space.successor(node, a);
            if (ends_at(space, next, result)) {
                result.evaluations = evaluator.evaluations();
                return result;
            }
            if (!next.is_new || !bound.admit(next.node, length))
                continue;
            const Value value = evaluator.evaluate(next.node);
            if (evaluator.dead_end(value))
                continue;
            open.push(evaluator.key(next.node, value), next.node, evaluator.is_helpful(a));
            if (value < best) {
                best = value;
                open.boost();
                evaluator.improved(next.node, value);
            }
        }
    }
    result.evaluations = evaluator.evaluations();
    return result;
}

// The lazy search; on a tie of turns, regular lists go first.
template <class Space, class Evaluator>
Result greedy_lazy(Space& space, Evaluator& evaluator, LazyOptions options = {})
{
    using Node = typename Space::Node;
    using Value = typename Evaluator::Value;
    constexpr std::size_t VALUES = Evaluator::VALUES;
    using Values = std::array<Value, VALUES>;
    Result result;
    AlternationOpenList<Value, std::pair<Node, std::size_t>, VALUES> open(false);
    Values best;
    best.fill(std::numeric_limits<Value>::max());
    Values values;
    PathBound<Node> bound(options.bound, options.weight > 0);
    Values keys;
    // Values node and queues its applicable actions; a dead end is dropped.
    auto expand = [&](Node node) {
        if (!evaluator.evaluate(node, values))
            return;
        ++result.expansions;
        for (std::size_t k = 0; k < VALUES; ++k) {
            if (values[k] < best[k]) {
                best[k] = values[k];
                open.boost();
            }
        }
        const Values* pushed = &values;
        if (options.weight > 0) {
            const Value g = static_cast<Value>(bound.length(node));
            for (std::size_t k = 0; k < VALUES; ++k)
                keys[k] = g + static_cast<Value>(options.weight) * values[k];
            pushed = &keys;
        }
        for (std::size_t a = 0; a < space.action_count(); ++a)
            if (space.applicable(node, a))
                open.push(*pushed, {node, a}, evaluator.is_helpful(a));
    };
    Step<Node> step = space.initial();
    if (!step.is_goal && bound.admit(step.node, 0))
        expand(step.node);
    std::pair<Node, std::size_t> entry;
    bool preferred = false;
    while (!step.is_goal) {
        if (!open.pop(entry, preferred))
            break;
        step = space.successor(entry.first, entry.second);
        if (!step.is_new) {
            step.is_goal = false;
            continue;
        }
        if (preferred)
            ++result.preferred_expansions;
        if (!step.is_goal && bound.admit(step.node, bound.successor_length(entry.first)))
            expand(step.node);
    }
    result.found = step.is_goal;
    if (result.found)
        space.plan(step.node, result.plan);
    result.evaluations = evaluator.evaluations();
    return result;
}

}  // namespace search
