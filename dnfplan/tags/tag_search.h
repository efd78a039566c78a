// Lazy greedy best-first search on the tag compilation (tag_problem.h),
// guided by its relaxed-plan heuristic (tag_heuristic.h), with preferred
// operators: the search behind `--search tags`.
//
// An open entry is a state and an action applicable in it, queued with the
// state's value; the successor is made and valued only when the entry is
// taken. Four open lists, ordered by value, then by age: for each of the
// heuristic's two values (the relaxed plan's and the additive one), one list
// receives every entry and one only those of helpful actions. The relaxed
// plan's value guides best where an action serves few cases at a time, the
// additive one where one action serves many cases at once (moving while the
// position is unknown). Expansions take turns among the lists, except that
// each new best value of either earns the preferred lists BOOST turns. Every
// state is expanded once.
//
// States live in one flat array of words; the search owns it and the
// parent links that give the plan back.
#pragma once

#include "dnfplan/tags/tag_heuristic.h"
#include "dnfplan/tags/tag_problem.h"

#include <cstddef>
#include <cstdint>
#include <queue>
#include <string>
#include <unordered_set>
#include <vector>

namespace dnf {

class TagSearch {
public:
    static constexpr long BOOST = 1000;

    TagSearch(const TagProblem& problem, TagHeuristic& heuristic);
    TagSearch(const TagSearch&) = delete;
    TagSearch& operator=(const TagSearch&) = delete;

    // Searches from the initial state; true, with the plan as indices of the
    // domain's actions, when a state satisfying the goal was reached.
    bool run(std::vector<std::size_t>& plan);

    long expansions() const { return m_expansions; }
    long preferred_expansions() const { return m_preferred_expansions; }
    std::size_t states() const { return m_parent.size(); }

private:
    using StateId = std::uint32_t;
    struct Entry {
        TagHeuristic::Value h;
        std::uint64_t age;
        StateId state;
        std::uint32_t action;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.h != b.h ? a.h > b.h : a.age > b.age; }
    };
    using OpenList = std::priority_queue<Entry, std::vector<Entry>, Later>;
    // List index: 2 × value (0 the relaxed plan's, 1 the additive one) + preferred.
    static constexpr int LISTS = 4;

    struct Hash {
        const TagSearch* search;
        std::size_t operator()(StateId id) const;
    };
    struct Equal {
        const TagSearch* search;
        bool operator()(StateId a, StateId b) const;
    };

    const Word* state(StateId id) const { return m_words.data() + static_cast<std::size_t>(id) * m_width; }
    // The successor of `from` by compiled action `action`, into m_next.
    void apply(const Word* from, const TagAction& action);
    // Sets K l and every K l/t once one factor's K l/t all hold in m_next.
    void merge(Literal l);
    bool applicable(const Word* s, const TagAction& action) const;
    bool satisfies_goal(const Word* s) const;
    // Records m_next as a new state; false when it was met before.
    bool record(StateId parent, std::uint32_t action, StateId& id);
    // Values the new state and queues its entries; false for a dead end.
    bool expand(StateId id, bool& goal);
    void extract(StateId id, std::vector<std::size_t>& plan) const;

    const TagProblem& m_problem;
    TagHeuristic& m_heuristic;
    std::size_t m_width;  // words per state
    std::vector<Word> m_words;
    std::vector<StateId> m_parent;
    std::vector<std::uint32_t> m_via;  // compiled action that reached each state
    std::unordered_set<StateId, Hash, Equal> m_seen;
    std::vector<Word> m_next;
    FluentList m_adds;
    FluentList m_dels;
    std::vector<std::uint32_t> m_helpful;
    OpenList m_open[LISTS];
    long m_turns[LISTS] = {0, 0, 0, 0};
    std::uint64_t m_age = 0;
    TagHeuristic::Value m_best[2] = {TagHeuristic::DEAD_END, TagHeuristic::DEAD_END};
    long m_expansions = 0;
    long m_preferred_expansions = 0;
};

}  // namespace dnf
