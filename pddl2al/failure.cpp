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

void no_plan(const std::string& message)
{
    std::cout.flush();
    std::cerr << message << std::endl;
    std::exit(common::EXIT_NO_PLAN);
}

}  // namespace al
