// The shortest validated plan of a run. Without --anytime the first plan is
// the run's; with it every later plan is offered too, and each one strictly
// shorter than the best so far replaces it and is written to FILE.1,
// FILE.2, ... beside the --plan-file FILE (which main writes with the best
// at the end), so a run stopped at any moment leaves its best plans.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace confplan {

struct FoundPlan {
    std::string method;
    std::vector<std::string> plan;  // PDDL forms, as reported
    std::size_t original_length = 0;  // the length the method found
    bool reduced = false;             // the reduction ran, and its plan validated
};

class BestPlan {
public:
    // `plan_file`: FILE of the numbered files; empty: none are written.
    explicit BestPlan(std::string plan_file) : m_plan_file(std::move(plan_file)) {}

    // Takes `found` when it is the first or strictly shorter than the best.
    // `note` gets the numbered file it went to ("" when none), or the
    // reason why it could not be written.
    bool offer(FoundPlan found, std::string& note, bool& written);

    bool empty() const { return m_count == 0; }
    const FoundPlan& best() const { return m_best; }

private:
    std::string m_plan_file;
    FoundPlan m_best;
    std::size_t m_count = 0;  // plans taken
};

}  // namespace confplan
