/*
 * Ends the process in one fixed order: flush standard output, print the message, record the
 * outcome for the result file, exit.
 */
#include "pddl2al/failure.h"

#include <cstdlib>
#include <iostream>

#include "common/exit_status.h"
#include "common/result_file.h"

namespace al {

void fail(const std::string& message)
{
    // Without this, text still buffered would come out after the message, when std::exit flushes
    // it.
    std::cout.flush();
    std::cerr << "ERROR: " << message << std::endl;
    common::note_result_error("ERROR: " + message);
    std::exit(common::EXIT_INPUT_ERROR);
}

void fail_limit(const std::string& message, const std::string& what)
{
    std::cout.flush();
    std::cerr << "ERROR: " << message << std::endl;
    // Only the result record receives what; standard error shows the message alone.
    common::note_result_limit("ERROR: " + message, what);
    std::exit(common::EXIT_INPUT_ERROR);
}

void no_plan(const std::string& message)
{
    std::cout.flush();
    // No "ERROR: " prefix, since having no plan is an answer.
    std::cerr << message << std::endl;
    common::set_result_status(common::result_status::NO_PLAN);
    common::set_result_message(message);
    std::exit(common::EXIT_NO_PLAN);
}

}  // namespace al
