// Greedy best-first search over belief states on the relaxed-plan heuristic
// (relaxed_plan.h), with preferred operators.
//
// Two open lists are kept, both ordered by heuristic value, then by the
// number of members, then by age: one receives every new successor, the other
// only the successors reached by a helpful action of their predecessor.
// Expansions alternate between them, except that each new best value earns
// the preferred list BOOST turns in a row. Successors are recognised through
// the planner's table of belief states, as in the default search, and a
// belief state is expanded once even when it is queued on both lists. A
// successor that satisfies the goal ends the search before it is recorded.
//
// Ownership: the domain, the successor computation, the belief-state table
// and the heuristic belong to the planner. The open lists point into the
// table; the goal successor returned is the caller's.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/belief/progression.h"
#include "dnfplan/ff/relaxed_plan.h"
#include "dnfplan/belief/state.h"
#include "dnfplan/belief/state_table.h"

#include <cstdint>
#include <memory>
#include <queue>
#include <unordered_set>
#include <vector>

namespace dnf {

class FfSearch {
public:
    // Turns given to the preferred list on each new best value.
    static constexpr long BOOST = 1000;

    FfSearch(const Domain* domain, Progression* progression, CStateTable* cstates, RelaxedPlan* heuristic)
        : m_domain(domain), m_progression(progression), m_cstates(cstates), m_heuristic(heuristic)
    {
    }
    FfSearch(const FfSearch&) = delete;
    FfSearch& operator=(const FfSearch&) = delete;

    // Searches from init, which the caller has recorded in the table and which
    // does not satisfy the goal. Returns the first successor found that
    // satisfies the goal, or null when every reachable belief state was
    // expanded.
    std::unique_ptr<CState> run(CState* init);

    long expansions() const { return m_expansions; }
    long preferred_expansions() const { return m_preferred_expansions; }

private:
    struct Entry {
        RelaxedPlan::Value h;
        std::size_t size;
        std::uint64_t age;
        CState* cs;
    };
    // Priority-queue order, "a after b": a lower value first, then fewer
    // members (as in the default search), then the older.
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const
        {
            if (a.h != b.h)
                return a.h > b.h;
            if (a.size != b.size)
                return a.size > b.size;
            return a.age > b.age;
        }
    };
    using OpenList = std::priority_queue<Entry, std::vector<Entry>, Later>;
    enum List { ALL = 0, PREFERRED = 1 };

    // Queues cs with value h, on the preferred list too when preferred.
    void push(CState* cs, RelaxedPlan::Value h, bool preferred);
    // Expands cs; returns the successor that satisfies the goal, if any.
    std::unique_ptr<CState> expand(CState* cs);

    const Domain* m_domain;
    Progression* m_progression;
    CStateTable* m_cstates;
    RelaxedPlan* m_heuristic;

    OpenList m_open[2];
    long m_turns[2] = {0, 0};  // expansions taken from each list, less the boosts
    std::unordered_set<const CState*> m_expanded;
    std::uint64_t m_age = 0;
    RelaxedPlan::Value m_best = 0;
    long m_expansions = 0;
    long m_preferred_expansions = 0;
};

}  // namespace dnf
