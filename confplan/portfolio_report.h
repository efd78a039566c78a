// What the portfolio tells of its run: a progress line for each running
// child every PROGRESS_INTERVAL seconds, the record of the methods and of
// the plan taken, and the run's status with its reasons (the proof behind
// UNSOLVABLE, the methods not for the input behind UNSUPPORTED).
#pragma once

#include <string>

#include "confplan/anytime_policy.h"
#include "confplan/run_state.h"
#include "confplan/status.h"

namespace confplan {

class PortfolioReport {
public:
    PortfolioReport(RunState& state, const AnytimePolicy& policy);

    // The run starts: the first progress line is due one interval later.
    void begin();
    double next_progress() const { return m_next_progress; }
    void report_progress();
    void fill_record();
    Status status() const;

private:
    std::string reasons_not_for_input() const;

    RunState& m_state;
    const AnytimePolicy& m_policy;
    double m_next_progress = 0;
};

// Seconds between progress lines for a running child.
constexpr double PROGRESS_INTERVAL = 10.0;

}  // namespace confplan
