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
    // --brief: the actions and the verdict; a long plan's belief states can
    // take gigabytes to print.
    const bool brief = m_options.m_brief;
    CState* current = &m_init_cstate;
    bool goal = false;  // in the last belief state printed
    if (!brief) {
        std::printf("\nSTEP 0\nCState: \n");
        m_init_cstate.print();
        goal = m_init_cstate.goal_satisfied();
        if (goal)
            std::printf(" (GOAL)");
    }

    int k = 1;
    for (const std::string& name : m_options.m_plan) {
        if (!brief)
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
        if (!brief) {
            std::printf("\nSTEP %d\nCState:\n", k);
            next->print();
            goal = next->goal_satisfied();
            if (goal)
                std::printf(" (GOAL)");
        }
        current = next;
        ++k;
    }
    if (brief) {
        goal = current->goal_satisfied();
        std::printf(goal ? "Goal satisfied.\n" : "Goal not satisfied.\n");
    } else {
        std::printf("\n");
    }
    common::set_result_number("executed", k - 1);
    common::set_result_status(goal ? common::result_status::VALID : common::result_status::GOAL_MISSED);
    return true;
}

}  // namespace approx
