// The search behind `dnfplan --search tags`: lazy greedy best-first search
// with preferred operators (search/greedy_search.h) on the tag compilation
// (tag_problem.h), guided by its relaxed-plan heuristic (tag_heuristic.h).
//
// An open entry is a state and an action applicable in it, queued with the
// state's values; the successor is made and valued only when the entry is
// taken. The heuristic gives two values, and each has its pair of open lists:
// the relaxed plan's value guides best where an action serves few cases at a
// time, the additive one where one action serves many cases at once (moving
// while the position is unknown). Every state is expanded once. The search is
// sound but not complete.
//
// TagSpace holds the states in blocks of words that never move, with the parent
// links that give the plan back; TagEvaluator adapts the heuristic.
#pragma once

#include "dnfplan/tags/tag_heuristic.h"
#include "dnfplan/tags/tag_problem.h"
#include "search/greedy_search.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace dnf {

class TagSpace {
public:
    using Node = std::uint32_t;  // a state's number, in the order of recording

    explicit TagSpace(const TagProblem& problem);
    TagSpace(const TagSpace&) = delete;
    TagSpace& operator=(const TagSpace&) = delete;

    search::Step<Node> initial();
    std::size_t action_count() const { return m_problem.actions().size(); }
    bool applicable(Node id, std::size_t a) const;
    // is_goal is set for a new state only; a state met before is returned
    // as the recorded one.
    search::Step<Node> successor(Node id, std::size_t a);
    // The plan as indices of the domain's actions.
    void plan(Node id, std::vector<std::size_t>& actions) const;
    bool is_goal(Node id) const { return satisfies_goal(state(id)); }
    // The state is reached from `parent` by compiled action `a` (a shorter
    // path that an optimal search found).
    void set_parent(Node id, Node parent, std::size_t a)
    {
        m_parent[id] = parent;
        m_via[id] = static_cast<std::uint32_t>(a);
    }

    const Word* state(Node id) const { return slot(id); }
    // The states recorded, forgotten ones included.
    std::size_t states() const { return m_parent.size() + m_forgotten; }
    // Forgets every state, so that a new search meets each one as new (the
    // blocks stay, for its states).
    void forget();

private:
    struct Hash {
        const TagSpace* space;
        std::size_t operator()(Node id) const;
    };
    struct Equal {
        const TagSpace* space;
        bool operator()(Node a, Node b) const;
    };

    // The successor of `from` by compiled action `action`, into m_next.
    void apply(const Word* from, const TagAction& action);
    // Sets K l and every K l/t once one factor's K l/t all hold in m_next.
    void merge(Literal l);
    bool satisfies_goal(const Word* s) const;
    // Records m_next as a new state; false when it was met before, with
    // `id` the recorded one.
    bool record(Node parent, std::uint32_t action, Node& id);

    const TagProblem& m_problem;
    Word* slot(Node id) const
    {
        return m_blocks[id >> m_block_shift].get() +
               (static_cast<std::size_t>(id) & ((std::size_t{1} << m_block_shift) - 1)) * m_width;
    }

    std::size_t m_width;  // words per state
    // The states in blocks of 2^m_block_shift, which never move: one array
    // would be copied whole each time it grew.
    unsigned m_block_shift = 0;
    std::vector<std::unique_ptr<Word[]>> m_blocks;
    std::vector<Node> m_parent;
    std::vector<std::uint32_t> m_via;  // compiled action that reached each state
    std::unordered_set<Node, Hash, Equal> m_seen;
    std::size_t m_forgotten = 0;
    std::vector<Word> m_next;
    FluentList m_adds;
    FluentList m_dels;
};

class TagEvaluator {
public:
    using Value = TagHeuristic::Value;
    static constexpr std::size_t VALUES = 2;  // the relaxed plan's, the additive one

    TagEvaluator(const TagSpace& space, TagHeuristic& heuristic) : m_space(space), m_heuristic(heuristic) {}

    bool evaluate(TagSpace::Node id, std::array<Value, VALUES>& values);
    bool is_helpful(std::size_t a) const;
    long evaluations() const { return m_heuristic.evaluations(); }

private:
    const TagSpace& m_space;
    TagHeuristic& m_heuristic;
    std::vector<std::uint32_t> m_helpful;  // ascending
};

// The lazy greedy search of the space; with `climb`, enforced hill-climbing
// first, and where the climb stalls the greedy search from the start, on
// the space with what the climb met forgotten, with the counts of both.
search::Result search_tag_space(TagSpace& space, TagEvaluator& evaluator, bool climb, search::LazyOptions options);

// The max value as the estimate of an optimal search (search/astar.h).
class TagMaxEstimator {
public:
    using Value = TagHeuristic::Value;
    static constexpr Value DEAD_END = TagHeuristic::DEAD_END;

    TagMaxEstimator(const TagSpace& space, TagHeuristic& heuristic) : m_space(space), m_heuristic(heuristic) {}

    Value estimate(TagSpace::Node id) { return m_heuristic.max_value(m_space.state(id)); }

private:
    const TagSpace& m_space;
    TagHeuristic& m_heuristic;
};

}  // namespace dnf
