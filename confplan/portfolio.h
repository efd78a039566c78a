// The portfolio: the methods (method.h) run as child processes, up to `jobs`
// at once, each in a directory of its own under the run's scratch directory,
// under its share of the time and memory limits. Every plan is validated
// before it is taken: the first one validated wins, and unless the options
// ask for shorter plans the other children are ended.
//
// Four classes share the run's state (run_state.h): the schedule gives the
// cores, the time and the memory (schedule.h); the stage machine takes each
// method's run from its start to a validated plan (stage_machine.h); the
// anytime policy decides which plans are taken after the first and when the
// run stops looking (anytime_policy.h); the report gives the progress lines,
// the record and the status (portfolio_report.h).
//
// The processes come from a ProcessRunner, which also keeps the time, so the
// stage machine runs the same on scripted processes in tests.
#pragma once

#include <string>

#include "confplan/anytime_policy.h"
#include "confplan/portfolio_report.h"
#include "confplan/process.h"
#include "confplan/report.h"
#include "confplan/run_state.h"
#include "confplan/schedule.h"
#include "confplan/stage_machine.h"

namespace confplan {

class Portfolio {
public:
    Portfolio(const PortfolioOptions& options, const Programs& programs, const std::string& scratch, const Log& log,
              RunRecord& record, ProcessRunner& runner);

    // Runs the methods until a validated plan or the end of all of them;
    // returns the run's status and fills the record.
    Status run();

    // Ends every child at once (a signal to confplan); run() then returns.
    void abandon();

private:
    bool step();

    RunState m_state;
    Schedule m_schedule;
    AnytimePolicy m_policy;
    StageMachine m_stages;
    PortfolioReport m_report;
};

}  // namespace confplan
