// Plan reduction in the portfolio: dnfplan --reduce-plan removes on the
// translation what a found plan does not need (single actions, undo pairs,
// loops between contained belief states). The reducer checks the plan before
// it removes anything, and checks what is left again as a whole, with the
// fastest check that decides (by parts, the SAT check, belief states); a plan
// it has not checked climbs the validation ladder. Whenever the reduction
// fails, ends early or gives a plan that does not validate, the plan found
// is reported, once the ladder has validated it. The reduction needs a
// translation that dnfplan can execute: not one of a domain with
// non-deterministic effects.
#pragma once

#include <string>
#include <vector>

#include "common/result_file.h"
#include "confplan/translation.h"

namespace confplan {

// The most a reduction gets, and its share of the time left.
constexpr double MOST_REDUCTION_SECONDS = 5;
constexpr double REDUCTION_SHARE = 0.1;

// Where the reducer writes the reduced plan, in its run's folder.
constexpr const char* REDUCED_PLAN = "reduced.plan";
// The reducer's name as a process (its output files, its result).
constexpr const char* REDUCER = "reduce";

// The seconds of removing with `remaining` seconds of the time limit left
// (infinite without one): a tenth of them, at most 5.
double reduction_seconds(double remaining);

// dnfplan's arguments: reduce the plan file `plan_path` of the translation
// within `seconds`, writing what is left to REDUCED_PLAN and the result to
// the result file of REDUCER.
std::vector<std::string> reduction_arguments(const std::string& translation, const std::string& plan_path,
                                             double seconds);

// Whether the reducer's result says that it checked the reduced plan again
// as a whole and found it valid.
bool reduced_plan_checked(const common::Result& result);

// The PDDL forms of the reduced plan at `path`; false when the file cannot
// be read or names an identifier the translation lacks.
bool read_reduced_plan(const Translation& translation, const std::string& path, std::vector<std::string>& forms);

}  // namespace confplan
