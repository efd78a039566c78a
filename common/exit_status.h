// Exit statuses of the programs, and the fixed fatal messages that end a run.
#pragma once

#include <string>

namespace common {

enum ExitStatus {
    EXIT_OK = 0,               // completed run, also when no plan was found
    EXIT_INPUT_ERROR = 1,      // usage, unreadable file, syntax or undeclared-name error
    EXIT_SCANNER_FAILURE = 2,  // the scanner's input machinery failed
    EXIT_OUT_OF_MEMORY = 3,    // memory ran out (an address-space limit, say)
};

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
