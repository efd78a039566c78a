// Greedy best-first search over belief states guided by the relaxed-plan
// heuristic (relaxed_plan.h), the search of "--search ff".
//
// Two open lists, both ordered by heuristic value and then by generation
// order: one holds every successor, the other only those reached by a helpful
// action of their parent. The search takes from the list whose priority is
// lower (the first one on a tie) and raises that priority by one; whenever a
// successor improves on the best value seen so far, the helpful list is
// boosted. Duplicate detection is the planner's: a belief state already
// generated is not generated again. A belief state can sit in both lists; it
// is expanded once. Dead ends (a member that cannot reach the goal even
// relaxed) are recorded but never queued.
//
// Reports are those of the planner's own search: the plan on standard output
// and in the plan file. The counts of evaluations and expansions come after.
#pragma once

#include <cstdint>
#include <queue>
#include <unordered_set>
#include <vector>

#include "approxplan/relaxed_plan.h"
#include "approxplan/state.h"

namespace approx {

class Planner;

class FfSearch {
public:
    explicit FfSearch(Planner& planner);

    // Searches and prints the plan found or "No plan was found."; true when
    // a plan was found.
    bool run();
    // The counts, one line each: belief states evaluated, expanded, and
    // expanded from the helpful list.
    void print_statistics() const;

private:
    struct Entry {
        int value;
        std::uint64_t order;
        CState* cstate;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const
        {
            return a.value != b.value ? a.value > b.value : a.order > b.order;
        }
    };
    using OpenList = std::priority_queue<Entry, std::vector<Entry>, Later>;
    static constexpr int REGULAR = 0;
    static constexpr int HELPFUL = 1;
    static constexpr int BOOST = 1000;

    // Generates the successors of cs; true when one satisfies the goal (the
    // plan is then printed).
    bool expand(CState* cs);
    // The next belief state to expand, null when both lists are empty.
    CState* pop();
    void report_plan(const CState& goal) const;

    Planner& m_planner;
    RelaxedPlan m_heuristic;
    OpenList m_open[2];
    int m_priority[2] = {0, 0};
    std::unordered_set<const CState*> m_expanded;
    int m_best_value = RelaxedPlan::DEAD_END;
    std::uint64_t m_order = 0;
    bool m_popped_helpful = false;

    std::uint64_t m_evaluations = 0;
    std::uint64_t m_expansions = 0;
    std::uint64_t m_helpful_expansions = 0;
};

}  // namespace approx
