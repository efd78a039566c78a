// confplan --validate: the plan of a plan file, written by any planner,
// checked under the exact conformant reading on the validation ladder
// (ladder.h); the verdict on standard output.
#pragma once

#include <string>

#include "confplan/input.h"
#include "confplan/method.h"
#include "confplan/options.h"
#include "confplan/process.h"
#include "confplan/report.h"
#include "confplan/status.h"

namespace confplan {

// `input`: the problem read; when its domain has non-deterministic effects,
// only approxplan -c executes the plan (see PortfolioOptions::nondeterministic). Returns SOLVED for a valid plan, PLAN_INVALID
// for a failing one (with the reason found by confplan/failure_explanation.h),
// INPUT_ERROR for a plan file that cannot be read, or the status of what kept
// the check from a verdict.
Status check_plan_file(const Options& options, const Programs& programs, const std::string& scratch,
                       const Log& log, const PlanningInput& input, RunRecord& record, ProcessRunner& runner);

}  // namespace confplan
