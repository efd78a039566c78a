/*
 * Ends a run on a fatal error: every function here flushes standard output, prints one message on
 * standard error, notes the same text for the run's result and exits. The noting has to come
 * before std::exit, because the result is written by an exit handler. When no result was opened,
 * the noting does nothing and the message on standard error is all that remains.
 */
#include "common/exit_status.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "common/result_file.h"

namespace common {

void fail_cannot_open(const char* prog_name, const char* file_name)
{
    // Flushed first so that, where both streams go to one terminal or file, the message comes
    // after what the run had already printed.
    std::cout.flush();
    std::cerr << prog_name << ": File " << file_name << " cannot be opened." << std::endl;
    note_result_error(std::string(prog_name) + ": File " + file_name + " cannot be opened.");
    std::exit(EXIT_INPUT_ERROR);
}

void fail_parse(const std::string& msg, const char* token, int line)
{
    std::cout.flush();
    std::cerr << "ERROR: " << msg << " at symbol \"" << (token ? token : "") << "\" on line " << line
              << std::endl;
    note_result_error("ERROR: " + msg + " at symbol \"" + (token ? token : "") + "\" on line " +
                      std::to_string(line));
    std::exit(EXIT_INPUT_ERROR);
}

void fail_scanner_input(const char* msg)
{
    std::cout.flush();
    std::cerr << msg << std::endl;
    note_result_error(msg);
    std::exit(EXIT_SCANNER_FAILURE);
}

void fail_unknown_plan_action(const std::string& file, int line, const std::string& name)
{
    std::cout.flush();
    std::cerr << "ERROR: " << file << ":" << line << ": unknown action " << name << "." << std::endl;
    note_result_error("ERROR: " + file + ":" + std::to_string(line) + ": unknown action " + name + ".");
    // Comes after note_result_error, which sets the status to ERROR; in the other order
    // UNKNOWN_ACTION would be overwritten.
    set_result_status(result_status::UNKNOWN_ACTION);
    set_result_number("line", line);
    std::exit(EXIT_INPUT_ERROR);
}

void fail_plan_file_unreadable(const std::string& file)
{
    std::cout.flush();
    std::cerr << "ERROR: Plan file " << file << " cannot be read." << std::endl;
    note_result_error("ERROR: Plan file " + file + " cannot be read.");
    std::exit(EXIT_INPUT_ERROR);
}

void fail_plan_file_unwritable(const std::string& file)
{
    std::cout.flush();
    std::cerr << "ERROR: Plan file " << file << " cannot be written." << std::endl;
    note_result_error("ERROR: Plan file " + file + " cannot be written.");
    std::exit(EXIT_INPUT_ERROR);
}

}  // namespace common
