// Entry of approxplan: the command line, the input file as standard input,
// the parse, the Prolog export, grounding, and the planner's run.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/exit_status.h"
#include "pddl/grounding.h"
#include "common/out_of_memory.h"
#include "approxplan/planner.h"
#include "approxplan/prolog/prolog_export.h"
#include "pddl/reader.h"

namespace {

// Writes the usage text for program name prog_name.
void write_usage(const char* prog_name)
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
}

// The usage text, exit status 1: the answer to a bad command line.
[[noreturn]] void print_usage(const char* prog_name)
{
    write_usage(prog_name);
    std::cout.flush();
    std::exit(common::EXIT_INPUT_ERROR);
}

// The usage text and the options beyond it, exit status 0.
[[noreturn]] void print_help(const char* prog_name)
{
    write_usage(prog_name);
    std::cout << "MORE OPTIONS (before -e, since every word after -e is an action):\n"
              << "  --plan-file FILE\n"
              << "     Write the plan found to FILE, one action per line as\n"
              << "     (schema object ...), then \"; cost = N (unit cost)\".\n"
              << "  --execute-plan FILE\n"
              << "     Execute the actions of the plan file FILE as -e would; a\n"
              << "     line is (schema object ...) or a ground name. A name the\n"
              << "     problem lacks ends the run with status 1.\n"
              << "  --search greedy|ff\n"
              << "     The search for a plan: greedy (the default) orders belief\n"
              << "     states by the goal literals known in their first member;\n"
              << "     ff by the summed relaxed-plan lengths of their members,\n"
              << "     also trying the successors of helpful actions first. ff\n"
              << "     prints the numbers of heuristic evaluations, expansions\n"
              << "     and preferred expansions after the run.\n"
              << "  --result-status\n"
              << "     End a search with a status that tells how it ended: 0 a\n"
              << "     plan was found; 4 no plan, every belief state the search\n"
              << "     can reach was met. Without this option both end with 0.\n"
              << "  -h, --help\n"
              << "     Print this text.\n"
              << "Standard output is written line by line; when memory runs out\n"
              << "the run ends with \"ERROR: Out of memory.\" and status 3.\n";
    std::cout.flush();
    std::exit(common::EXIT_OK);
}

// Reads the options after the input file name (argv[1]); a bad command line
// (also an unknown or second --search) prints the usage text and exits.
// After -e every word but -pc and -ph is an action name.
approx::RunOptions read_options(int argc, char* argv[])
{
    approx::RunOptions options;
    bool collecting = false;
    bool semantics_given = false;
    bool plan_given = false;
    bool search_given = false;
    for (int i = 2; i < argc; i++) {
        const std::string word = argv[i];
        if (word == "-pc" || word == "-ph") {
            if (semantics_given)
                print_usage(argv[0]);
            options.m_semantics = word == "-pc" ? common::PC : common::PH;
            collecting = false;
            semantics_given = true;
        }
        else if (!collecting && (word == "--plan-file" || word == "--execute-plan" || word == "--search")) {
            if (i + 1 == argc)
                print_usage(argv[0]);
            if (word == "--search") {
                const std::string method = argv[++i];
                if (search_given || (method != "greedy" && method != "ff"))
                    print_usage(argv[0]);
                options.m_search = method == "ff" ? approx::SearchMethod::FF : approx::SearchMethod::GREEDY;
                search_given = true;
                continue;
            }
            if (word == "--plan-file") {
                options.m_plan_file = argv[++i];
                continue;
            }
            if (plan_given)
                print_usage(argv[0]);
            options.m_task = common::DOPLAN;
            options.m_executed_plan_file = argv[++i];
            plan_given = true;
        }
        else if (word == "-e") {
            if (plan_given)
                print_usage(argv[0]);
            options.m_task = common::DOPLAN;
            collecting = true;
            plan_given = true;
        }
        else if (!collecting && word == "--result-status") {
            options.m_result_status = true;
        }
        else if (collecting) {
            options.m_plan.push_back(word);
        }
        else if (word == "-c") {
            options.m_complete_init = true;
        }
        else {
            print_usage(argv[0]);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Every line reaches its reader at once, so a run stopped from outside
    // leaves all it printed; memory running out ends the run cleanly.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    common::install_out_of_memory_handler();

    if (argc <= 1)
        print_usage(argc == 1 ? argv[0] : "approxplan");
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))
        print_help(argv[0]);
    const approx::RunOptions options = read_options(argc, argv);
    if (std::freopen(argv[1], "r", stdin) == nullptr)
        common::fail_cannot_open(argv[0], argv[1]);

    pddl::Reader reader;
    reader.read(stdin, std::cout);

    std::cout << "Converting pddl to pl\n";
    approx::PrologExport(reader).convert_pddl_to_pl();

    const pddl::GroundProblem problem = pddl::Grounder(reader, std::cout).grounding();
    approx::Planner planner(problem, options);
    const bool found = planner.main();
    return options.m_result_status && !found ? common::EXIT_NO_PLAN : common::EXIT_OK;
}
