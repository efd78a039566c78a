// How a method's run ended, read from the planner's exit status (the
// planners run with --result-status, so the status tells a plan from a
// search that ended without one) and its end by signal or by confplan.
#pragma once

#include <string>

#include "confplan/process.h"

namespace confplan {

enum class Outcome { NOT_RUN, PLAN, UNSOLVABLE, NO_PLAN, TIME_OUT, MEMORY_OUT, ERROR, CRASH, STOPPED, INVALID, NOT_FOR_INPUT };

const char* outcome_name(Outcome outcome);

// How a planner run ended. `memory_limited`: the run had an address-space
// limit, so an abort or a segmentation fault is taken as memory running out,
// and so is a program that could not even be loaded. Exit status 0 is a
// plan when `plan_file` exists (an empty name: a run that writes no plan, as
// pddl2al), else an error. `message` gets the reason of an error or a crash.
Outcome read_outcome(const Process& child, bool memory_limited, const std::string& plan_file, std::string& message);

// Whether the run ended without a plan having met every belief state its
// search can reach (only a complete search makes that a proof).
bool search_exhausted(const Process& child);

// What proves a problem unsolvable after a complete search ended without a
// plan (search_exhausted): the sampled initial states that admit no plan,
// read from the sample method's output, or the belief states the search met.
std::string proof_text(const Process& child);

// The first line of a file that begins with "ERROR", or else its first
// non-empty line.
std::string error_line(const std::string& path);

}  // namespace confplan
