// The execution of a given action list (-e, --execute-plan): every belief
// state printed step by step, and the verdict handed back as the run's
// result. Apart from the planner's search, so that the search's code stays
// as the compiler lays it out without it.
#include <cstdio>

#include "approxplan/planner.h"
#include "common/result_file.h"

namespace approx {

bool Planner::execute()
{
    const CState* current = &m_init_cstate;
    std::printf("\nSTEP 0\nCState: \n");
    m_init_cstate.print();
    bool goal = m_init_cstate.goal_satisfied();  // in the last belief state printed
    if (goal)
        std::printf(" (GOAL)");

    int k = 1;
    for (const std::string& name : m_options.m_plan) {
        std::printf("\n");
        const Action* action = find_action(name);
        if (action == nullptr) {
            std::printf("\nERROR: Could not find action %s in the source file.\n", name.c_str());
            common::note_result_error("ERROR: Could not find action " + name + " in the source file.");
            return false;
        }
        std::printf("-> Action: %s\n", name.c_str());
        common::set_result_number("executed", k);
        if (!action->is_executable(current)) {
            std::printf("\nSTOP: Action %s cannot be executed.\n", name.c_str());
            common::set_result_status(common::result_status::NOT_EXECUTABLE);
            common::set_result_number("step", k);
            return false;
        }
        CState* next = next_cstate(current, action);
        std::printf("\nSTEP %d\nCState:\n", k);
        next->print();
        goal = next->goal_satisfied();
        if (goal)
            std::printf(" (GOAL)");
        current = next;
        ++k;
    }
    std::printf("\n");
    common::set_result_number("executed", k - 1);
    common::set_result_status(goal ? common::result_status::VALID : common::result_status::GOAL_MISSED);
    return true;
}

}  // namespace approx
