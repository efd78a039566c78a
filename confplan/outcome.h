// How a method's run ended, read from the result the planner hands back
// (common/result_file.h) and from its end by signal, by memory running out
// or by confplan; nothing of what the planner prints is read.
#pragma once

#include <string>

#include "common/result_file.h"
#include "confplan/process.h"

namespace confplan {

enum class Outcome { NOT_RUN, PLAN, UNSOLVABLE, NO_PLAN, TIME_OUT, MEMORY_OUT, ERROR, CRASH, STOPPED, INVALID, NOT_FOR_INPUT };

const char* outcome_name(Outcome outcome);

// How a planner run ended. A run that confplan ended, that a signal ended,
// that ran out of memory (exit status 3) or that could not start (127) is
// told by that end; every other end is read from the result the run handed
// back (--result, common/result_file.h), which `result` gets. A result that
// is missing or malformed is an internal error (CRASH), never a verdict.
// `memory_limited`: the run had an address-space limit, so an abort or a
// segmentation fault is taken as memory running out, and so is a program
// that could not even be started. A plan needs `plan_file` as well (an empty
// name: a run that writes no plan, as pddl2al). `message` gets the reason of
// an error, a limit or a crash.
Outcome read_outcome(const Process& child, bool memory_limited, const std::string& plan_file, std::string& message,
                     common::Result& result);

// The result of a child that has ended; false, with `error` saying why (as
// an internal error), when it is missing or malformed.
bool read_child_result(const Process& child, common::Result& result, std::string& error);

// Whether a search ended without a plan after meeting every belief state it
// can reach (only a complete search makes that a proof).
bool search_exhausted(const common::Result& result);

// What proves a problem unsolvable after a complete search ended without a
// plan (search_exhausted): the sampled initial states that admit no plan,
// as the sample method counts them, or the belief states the search met.
std::string proof_text(const common::Result& result);

// What a child's end says, for a message: the message of its result, or
// else how it ended.
std::string end_message(const Process& child);

}  // namespace confplan
