#include "planner.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "exit_status.h"

void print_usage(const char* prog_name)
{
    std::cout << "USAGE:\n"
              << "  " << prog_name << " input_domain [options]\n"
              << "\n"
              << "OPTIONS:\n"
              << "  -[pc|ph]\n"
              << "     Select an approximation to be used: pc for\n"
              << "     the possible-change approximation; ph for \n"
              << "     the possible-hold approximation.\n"
              << "\n"
              << "  -e action1 action2 action3 ...\n"
              << "     Perform a sequence of actions and print out\n"
              << "     results step by step. The planner does not\n"
              << "     search for a plan.\n"
              << "\n"
              << "  -c \n"
              << "     Generate a completed initial state\n"
              << "EXAMPLES:\n"
              << "  " << prog_name << " blw.al -ph\n"
              << "     Search for a conformant plan using the ph-approximation\n"
              << "     The input domain is contained in the blw.al file.\n"
              << "\n"
              << "  " << prog_name << " blw.al -pc -e \"move(2,table)\" \"move(1,2)\"\n"
              << "     Execute the plan [move(2,table);move(1,2)] using the\n"
              << "     pc-approximation and print out results step by step. \n"
              << "\n";
    std::cout.flush();
    std::exit(EXIT_INPUT_ERROR);
}

Planner::Planner(Reader* reader, Timer* timer) : m_reader(reader), m_timer(timer)
{
    // The empty state is interned first, so an empty state built later merges with it.
    m_states.insert(new State(this));
}

Planner::~Planner() = default;

void Planner::read_options(int argc, char* argv[])
{
    bool collecting = false;  // the words that follow are action names
    bool semantics_given = false;
    bool plan_given = false;

    for (int i = 2; i < argc; i++) {
        const std::string word = argv[i];
        if (word == "-pc" || word == "-ph") {
            if (semantics_given)
                print_usage(argv[0]);
            m_semantics = word == "-pc" ? PC : PH;
            collecting = false;
            semantics_given = true;
        }
        else if (word == "-e") {
            if (plan_given)
                print_usage(argv[0]);
            m_task = DOPLAN;
            collecting = true;
            plan_given = true;
        }
        else if (collecting) {
            m_plan.push_back(word);
        }
        else if (word == "-c") {
            m_complete_init = true;
        }
        else {
            print_usage(argv[0]);
        }
    }
}

bool Planner::main()
{
    std::cout << "Converting pddl to pl\n";
    convert_pddl_to_pl();

    m_timer->start(BUILD_SLOT);
    grounding();
    build();
    m_timer->end(BUILD_SLOT);

    if (m_task == SEARCH) {
        m_timer->start(SEARCH_SLOT);
        search();
        m_timer->end(SEARCH_SLOT);
    }
    else {
        execute();
    }

    std::cout << "\n";
    std::cout.flush();
    return true;
}
