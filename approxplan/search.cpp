// Greedy best-first search over belief states, and the step-by-step
// execution of a given action list.
#include <cstdio>
#include <memory>
#include <vector>

#include "planner.h"

// Tests the initial belief state here, because explore_once tests only successors, then expands
// one belief state per turn until a plan is printed or the queue runs empty.
bool Planner::search()
{
    if (m_init_cstate.goal_satisfied()) {
        std::printf("Found a plan of length 0:\n");
        return true;
    }
    m_queue.push(&m_init_cstate);
    // Entered in the table like its successors, so an action that leads back to it is recognised
    // as a repeat.
    m_cstates.insert(&m_init_cstate);
    while (!m_queue.empty())
        if (explore_once())
            return true;
    std::printf("No plan was found.\n");
    return false;
}

// True means a goal was reached and its plan printed; false only means that this expansion is
// finished.
bool Planner::explore_once()
{
    CState* cs = m_queue.top();
    m_queue.pop();
    for (const Action& action : m_actions) {
        if (!action.is_executable(cs))
            continue;
        // A belief state is made only when it is a goal or new.
        const std::vector<State*>& members = successor_members(cs, &action);
        bool goal = true;
        for (State* s : members)
            goal = goal && s->goal_satisfied();
        if (goal) {
            // A goal is recognised when it is generated, not when it is taken from the queue. This
            // object enters neither the table nor the queue, so nothing there points to it after
            // the delete.
            CState* next = make_cstate(members, cs, &action);
            std::printf("Found a plan of length %d:\n", next->get_plan_length());
            next->print_plan();
            delete next;
            return true;
        }
        if (m_cstates.find(members) != m_cstates.end())
            continue;
        CState* next = make_cstate(members, cs, &action);
        m_cstates.insert(next);
        m_queue.push(next);
    }
    return false;
}

// Returns true when every named action was executed, whether or not the goal holds at the end. An
// unknown or inexecutable action ends the run with false, after the steps before it were printed.
bool Planner::execute()
{
    // Owns the belief states of all steps until the return; current only borrows from it.
    std::vector<std::unique_ptr<CState>> made;
    CState* current = &m_init_cstate;
    std::printf("\nSTEP 0\nCState: \n");
    current->print();
    if (current->goal_satisfied())
        std::printf(" (GOAL)");

    int k = 1;
    for (const std::string& name : m_plan) {
        std::printf("\n");
        auto it = m_action_map.find(name);
        if (it == m_action_map.end()) {
            std::printf("\nERROR: Could not find action %s in the source file.\n", name.c_str());
            return false;
        }
        std::printf("-> Action: %s\n", name.c_str());
        const Action* action = &m_actions[static_cast<std::size_t>(it->second)];
        if (!action->is_executable(current)) {
            std::printf("\nSTOP: Action %s cannot be executed.\n", name.c_str());
            return false;
        }
        made.emplace_back(next_cstate(current, action));
        current = made.back().get();
        std::printf("\nSTEP %d\nCState:\n", k);
        current->print();
        if (current->goal_satisfied())
            std::printf(" (GOAL)");
        ++k;
    }
    std::printf("\n");
    return true;
}
