// Plan validation under the exact conformant reading: the plan is executed
// from every initial state the problem allows, every action must be
// executable in every state it meets, and the goal must hold in every final
// state. The execution is dnfplan's on pddl2al's translation, whose belief
// states are exact; without a translation it is approxplan's with -c, where
// every member of a belief state is a complete state with one successor,
// which is exact as well.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "confplan/process.h"
#include "confplan/translation.h"

namespace confplan {

struct Verdict {
    enum Kind { VALID, NOT_EXECUTABLE, GOAL_MISSED, NO_SUCH_ACTION, FAILED };
    Kind kind = FAILED;
    std::size_t step = 0;  // the failing step, from 1
    std::string message;   // FAILED: what went wrong with the execution

    // "step 3, (pick b1): not executable in some state", and so on.
    std::string describe(const std::vector<std::string>& forms) const;
};

// The plan file to execute on the translation: the identifiers of the
// longest prefix of `forms` that the translation declares. Returns the
// length of that prefix.
std::size_t write_translated_plan(const Translation& translation, const std::vector<std::string>& forms,
                                  const std::string& path);

// The verdict of an execution (either planner's --execute-plan, with
// --result) of the first `executed` steps of a plan of `length` steps, read
// from the result it handed back; a missing or malformed result is FAILED,
// an internal error.
Verdict read_execution(const Process& execution, std::size_t executed, std::size_t length);

}  // namespace confplan
