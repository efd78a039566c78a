/*
 * Ends the process through std::exit, which leaves the callers' local objects without destruction.
 */
#include "pddl2al/failure.h"

#include <cstdlib>
#include <iostream>

#include "common/exit_status.h"

namespace al {

void fail(const std::string& message)
{
    std::cout.flush();
    std::cerr << "ERROR: " << message << std::endl;
    std::exit(common::EXIT_INPUT_ERROR);
}

}  // namespace al
