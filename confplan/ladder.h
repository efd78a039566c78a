// The validation of a plan as a ladder of checkers, tried in order: each one
// either decides (the plan is valid, or fails at a step or at the goal) or,
// when it cannot (too many cases, a translation it cannot execute), passes
// the plan to the next. The portfolio and --validate climb the same ladder:
//   by parts        dnfplan --by-parts on the translation: each condition
//                   over the part of the uncertainty it depends on;
//   belief states   dnfplan executing the translation's belief states;
//   approxplan -c   approxplan --standard-reading executing the rewritten
//                   problem from every complete initial state (exact as well,
//                   and the only one for domains with non-deterministic
//                   effects).
// A checker on the translation is skipped when there is none to read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "confplan/method.h"
#include "confplan/translation.h"

namespace confplan {

struct Checker {
    std::string_view name;  // as the log says it
    Input input = Input::PDDL;
    Program program = Program::APPROXPLAN;
    // The planner's arguments between the input file and "--execute-plan FILE".
    std::vector<std::string_view> arguments;
};

// The checkers, in the order they are tried.
const std::vector<Checker>& validation_ladder();

// One execution of a plan by a checker.
struct CheckRun {
    std::string program;
    std::vector<std::string> args;
    std::size_t executed = 0;  // the steps it executes (a translation may lack the later ones)
};

// The plan file the checker executes (the translation's identifiers, or
// `forms` as they are), written at `plan_path`, and its command line. False
// when the plan file cannot be written.
bool prepare_check(const Checker& checker, const Programs& programs, const std::string& input_path,
                   const Translation* translation, const std::vector<std::string>& forms,
                   const std::string& plan_path, CheckRun& run);

// Where a plan is on the ladder.
class Ladder {
public:
    // The checker to run now, skipping those on the translation when there
    // is none (`translation` false); null when none is left.
    const Checker* current(bool translation);
    // Passes the plan to the next checker after the current one could not decide.
    void pass() { ++m_rung; }

private:
    std::size_t m_rung = 0;
};

}  // namespace confplan
