/*
 * Each function ends the run with one message: it flushes std::cout first, so that output already
 * printed comes out ahead of the error, writes the message to standard error, and leaves through
 * std::exit. As std::exit does not unwind the stack, the destructors of the callers' local objects
 * do not run.
 */
#include "common/exit_status.h"

#include <cstdlib>
#include <iostream>

namespace common {

void fail_cannot_open(const char* prog_name, const char* file_name)
{
    std::cout.flush();
    std::cerr << prog_name << ": File " << file_name << " cannot be opened." << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void fail_parse(const std::string& msg, const char* token, int line)
{
    std::cout.flush();
    // Inserting a null const char* into a stream is undefined behaviour, hence the empty string in
    // its place.
    std::cerr << "ERROR: " << msg << " at symbol \"" << (token ? token : "") << "\" on line " << line
              << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void fail_scanner_input(const char* msg)
{
    std::cout.flush();
    std::cerr << msg << std::endl;
    std::exit(EXIT_SCANNER_FAILURE);
}

void fail_unknown_plan_action(const std::string& file, int line, const std::string& name)
{
    std::cout.flush();
    std::cerr << "ERROR: " << file << ":" << line << ": unknown action " << name << "." << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void fail_plan_file_unreadable(const std::string& file)
{
    std::cout.flush();
    std::cerr << "ERROR: Plan file " << file << " cannot be read." << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void fail_plan_file_unwritable(const std::string& file)
{
    std::cout.flush();
    std::cerr << "ERROR: Plan file " << file << " cannot be written." << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

}  // namespace common
