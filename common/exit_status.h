// Exit statuses of the programs, and the fixed fatal messages that end a run.
#pragma once

#include <string>

namespace common {

enum ExitStatus {
    EXIT_OK = 0,               // completed run, also when no plan was found
    EXIT_INPUT_ERROR = 1,      // usage, unreadable file, syntax or undeclared-name error
    EXIT_SCANNER_FAILURE = 2,  // the scanner's input machinery failed
    EXIT_OUT_OF_MEMORY = 3,    // memory ran out (an address-space limit, say)
    // How a search ended, told only under the planners' --result-status (a
    // search without a plan otherwise ends with EXIT_OK too).
    EXIT_NO_PLAN = 4,          // the search met every belief state it can reach, without a plan
    EXIT_SEARCH_GAVE_UP = 5,   // a search that is not complete ended without a plan
    // dnfplan --search samples --optimal: the plan is a shortest one. (Under a
    // bound, EXIT_NO_PLAN there proves that no plan of fewer actions exists.)
    EXIT_SHORTEST_PLAN = 6,
};

// The exit statuses of confplan, the front door, which scripts test.
namespace front_door {
enum Status {
    SOLVED = 0,          // plan found and validated (with --validate: the plan is valid)
    PLAN_INVALID = 1,    // --validate only: the plan fails
    UNSOLVABLE = 11,     // proven unsolvable by a complete search
    NO_PLAN = 12,        // no plan found, not proven unsolvable
    OUT_OF_MEMORY = 22,  // the methods ran out of memory, or the limit is too small to start one
    OUT_OF_TIME = 23,    // the time limit was reached
    INTERNAL_ERROR = 32,
    INPUT_ERROR = 33,    // usage, unreadable or malformed input
    UNSUPPORTED = 34,    // a construct outside conformant planning
    OUTPUT_ERROR = 35,   // the plan or the record could not be written where asked
    SIGNALLED = 128,     // 128 + N: ended by signal N
};
}  // namespace front_door

// "PROG: File NAME cannot be opened." on standard error, exit status 1.
[[noreturn]] void fail_cannot_open(const char* prog_name, const char* file_name);

// A parse or scanner error: "ERROR: MSG at symbol "TOKEN" on line N" on
// standard error, exit status 1. A null token prints as empty.
[[noreturn]] void fail_parse(const std::string& msg, const char* token, int line);

// The scanner's input machinery failed (read error, buffer overflow): the
// scanner's message on standard error, exit status 2.
[[noreturn]] void fail_scanner_input(const char* msg);

// A plan file names an action the domain does not have:
// "ERROR: FILE:LINE: unknown action NAME." on standard error, exit status 1.
[[noreturn]] void fail_unknown_plan_action(const std::string& file, int line, const std::string& name);

// "ERROR: Plan file FILE cannot be read." on standard error, exit status 1.
[[noreturn]] void fail_plan_file_unreadable(const std::string& file);

// "ERROR: Plan file FILE cannot be written." on standard error, exit status 1.
[[noreturn]] void fail_plan_file_unwritable(const std::string& file);

}  // namespace common
