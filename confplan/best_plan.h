// The best validated plan of a run. Without --anytime the first plan is the
// run's; with it every later plan is offered too, and each one strictly
// better than the best so far replaces it and is written to FILE.1, FILE.2,
// ... beside the --plan-file FILE (which main writes with the best at the
// end), so a run stopped at any moment leaves its best plans.
//
// Better means shorter, or, when the problem asks for cheap plans
// ((:metric minimize (total-cost)), action_costs.h), cheaper, and shorter
// among plans of one cost. The planners search by length either way; what
// changes is the plan kept, the bound a restarted search gets (a cheaper plan
// is shorter than the bound, whatever its length), and what proves the best
// plan best.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace confplan {

class ActionCosts;

struct FoundPlan {
    std::string method;
    std::vector<std::string> plan;  // PDDL forms, as reported
    std::size_t original_length = 0;  // the length the method found
    bool reduced = false;             // the reduction ran, and its plan validated
    std::uint64_t cost = 0;           // set by BestPlan::offer: the length, or the plan's cost
};

class BestPlan {
public:
    // `plan_file`: FILE of the numbered files; empty: none are written.
    // `costs`: the problem's action costs; null: every action costs 1.
    explicit BestPlan(std::string plan_file, const ActionCosts* costs = nullptr)
        : m_plan_file(std::move(plan_file)), m_costs(costs)
    {
    }

    // Takes `found` when it is the first or strictly better than the best.
    // `note` gets the numbered file it went to ("" when none), or the
    // reason why it could not be written.
    bool offer(FoundPlan found, std::string& note, bool& written);

    bool empty() const { return m_count == 0; }
    const FoundPlan& best() const { return m_best; }

    // Whether plans compete on cost rather than length.
    bool by_cost() const;
    // Whether a better plan than the best may exist: not after an empty
    // plan, nor after one that costs no more than the start.
    bool improvable() const;
    // A better plan has fewer actions than this: the bound of a search for
    // one. 0 when nothing bounds its length (an action may cost nothing).
    std::size_t bound() const;
    // Whether the best plan is proven best once no plan has fewer than
    // `fewest` actions.
    bool best_unless_shorter_than(std::size_t fewest) const;
    // The best plan's measure in the log's words: "length 5" or "cost 12".
    std::string measure() const;
    // The last line of the best plan's files and output: "; cost = N (unit
    // cost)" or, with action costs, "; cost = N (general cost)".
    std::string cost_line() const;

private:
    std::uint64_t cost_of(const std::vector<std::string>& plan) const;

    std::string m_plan_file;
    const ActionCosts* m_costs = nullptr;
    FoundPlan m_best;
    std::size_t m_count = 0;  // plans taken
};

}  // namespace confplan
