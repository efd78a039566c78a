// Entry of approxplan: the command line, the input file as standard input,
// the parse, the Prolog export, grounding, and the planner's run.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/exit_status.h"
#include "common/options.h"
#include "pddl/derived_predicates.h"
#include "pddl/dnf.h"
#include "pddl/grounding.h"
#include "common/out_of_memory.h"
#include "common/result_file.h"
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

// A test that passes the first time only, for an option that may come once.
std::function<bool()> first_time()
{
    return [given = std::make_shared<bool>(false)] { return !std::exchange(*given, true); };
}

// The options beyond the designed usage text, as a table: what each sets in
// the run's options, and its help. -pc, -ph, -e and -c are the designed ones,
// which the usage text describes.
// A bad command line (also a second -pc/-ph, -e or --execute-plan, or a
// second or unknown --search) prints the usage text.
common::OptionTable option_table(approx::RunOptions& options)
{
    auto semantics_once = first_time();
    auto plan_once = first_time();
    auto search_once = first_time();
    auto execute = [&options, plan_once]() {
        options.m_task = common::DOPLAN;
        return plan_once();
    };
    common::OptionTable table;
    for (const auto semantics : {common::PC, common::PH})
        table.flag({semantics == common::PC ? "-pc" : "-ph"}, [&options, semantics_once, semantics] {
            options.m_semantics = semantics;
            return semantics_once();
        });
    // Every later word is an action name, but -pc and -ph, which end the
    // list, and -e, which may not come twice.
    table.list({"-e"}, [](std::string_view word) { return word == "-pc" || word == "-ph" || word == "-e"; },
               false, [&options, execute](common::OptionTable::Words names) {
                   options.m_plan.insert(options.m_plan.end(), names.begin(), names.end());
                   return execute();
               });
    table.flag({"-c"}, [&options] {
        options.m_complete_init = true;
        return true;
    });
    table.value({"--plan-file"}, "FILE",
                [&options](const std::string& file) {
                    options.m_plan_file = file;
                    return true;
                },
                "Write the plan found to FILE, one action per line as\n"
                "(schema object ...), then \"; cost = N (unit cost)\".");
    table.value({"--execute-plan"}, "FILE",
                [&options, execute](const std::string& file) {
                    options.m_executed_plan_file = file;
                    return execute();
                },
                "Execute the actions of the plan file FILE as -e would; a\n"
                "line is (schema object ...) or a ground name. A name the\n"
                "problem lacks ends the run with status 1.");
    table.flag({"--brief"}, [&options] {
        options.m_brief = true;
        return true;
    },
               "With -e or --execute-plan: print the actions but not the\n"
               "belief states, then \"Goal satisfied.\" or \"Goal not\n"
               "satisfied.\"");
    table.value({"--search"}, "greedy|ff",
                [&options, search_once](const std::string& method) {
                    options.m_search = method == "ff" ? approx::SearchMethod::FF : approx::SearchMethod::GREEDY;
                    return search_once() && (method == "greedy" || method == "ff");
                },
                "The search for a plan: greedy (the default) orders belief\n"
                "states by the goal literals known in their first member;\n"
                "ff by the summed relaxed-plan lengths of their members,\n"
                "also trying the successors of helpful actions first. ff\n"
                "prints the numbers of heuristic evaluations, expansions\n"
                "and preferred expansions after the run.");
    table.flag({"--result-status"}, [&options] {
        options.m_result_status = true;
        return true;
    },
               "The exit status tells how a search ended: 0 after a plan,\n"
               "4 without one (5 under --bound). Without it, both 0.");
    table.value({"--result"}, "FILE",
                [](const std::string& file) {
                    common::open_result(file, "approxplan");
                    return true;
                },
                "At the end of the run, write FILE: one JSON object with\n"
                "\"status\" (a search: plan, no plan or gave up; an\n"
                "execution: valid, not executable, goal missed or unknown\n"
                "action; limit; error), the \"plan\" of the --plan-file,\n"
                "the failing \"step\", the \"message\" of an error, and\n"
                "\"statistics\". None after memory ran out.");
    // main() refuses --bound with the default search.
    table.value({"--bound"}, "N", [&options](const std::string& text) {
        options.m_bound = common::positive_integer(text);
        return options.m_bound != 0;
    },
                "With --search ff: only plans of fewer than N actions\n"
                "(N > 0) are looked for.");
    table.flag({"--nondeterministic"}, [&options] {
        options.m_nondeterministic = true;
        return true;
    },
               "Read a oneof in an action's effect: exactly one of its\n"
               "alternatives happens each time the action is applied.\n"
               "With -c a state has a successor per combination of\n"
               "outcomes; without it the outcomes are merged soundly.");
    table.flag({"--prove"}, [&options] {
        options.m_prove = true;
        return true;
    },
               "When a search ends without a plan and every belief state\n"
               "it met held only complete states (as -c may give), print\n"
               "that no plan exists, and under --result give the count of\n"
               "those belief states as \"belief_states\".");
    // Derived predicates are compiled into the formulas that use them.
    table.flag({"--standard-reading"}, [&options] {
        options.m_standard_reading = true;
        return true;
    },
               "Read standard PDDL where the dialect differs: an equality\n"
               "is evaluated where it stands (not a filter of bindings),\n"
               "an empty (or) is false, derived predicates hold as their\n"
               "rules define them, and of an add and a delete of one atom\n"
               "in a step the add wins.");
    // Only as the one word after the program name, which main() reads first.
    table.flag({"-h", "--help"}, [] { return false; }, "Print this text.");
    return table;
}

// The usage text and the options beyond it, exit status 0.
[[noreturn]] void print_help(const char* prog_name)
{
    write_usage(prog_name);
    std::cout << "MORE OPTIONS (before -e, since every word after -e is an action):\n";
    approx::RunOptions options;
    option_table(options).write_help(std::cout);
    std::cout << "Standard output is written line by line; when memory runs out\n"
              << "the run ends with \"ERROR: Out of memory.\" and status 3.\n";
    std::cout.flush();
    std::exit(common::EXIT_OK);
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
    approx::RunOptions options;
    if (option_table(options).parse(argc, argv, 2))
        print_usage(argv[0]);
    // The default search is not the search library's, which the bound is in.
    if (options.m_bound != 0 && options.m_search != approx::SearchMethod::FF)
        print_usage(argv[0]);
    if (std::freopen(argv[1], "r", stdin) == nullptr)
        common::fail_cannot_open(argv[0], argv[1]);

    pddl::Reader reader;
    reader.m_nondeterministic_effects = options.m_nondeterministic;
    reader.m_standard_reading = options.m_standard_reading;
    reader.read(stdin, std::cout);

    std::cout << "Converting pddl to pl\n";
    approx::PrologExport(reader).convert_pddl_to_pl();
    // The standard reading compiles derived predicates into the conditions
    // that name them; the export above shows the rules as written.
    if (std::string reason; options.m_standard_reading && !reader.m_domain.m_derived_defs.empty() &&
                            !pddl::compile_derived_predicates(reader, reason)) {
        std::cerr << "ERROR: " << reason << std::endl;
        common::note_result_error("ERROR: " + reason);
        return common::EXIT_INPUT_ERROR;
    }

    const pddl::Reading reading = options.m_standard_reading ? pddl::Reading::STANDARD : pddl::Reading::DIALECT;
    pddl::GroundProblem problem;
    try {
        problem = pddl::Grounder(reader, std::cout, reading).grounding();
    } catch (const pddl::DnfTooLarge& e) {
        // Only the standard reading's conditions are multiplied out this way.
        const std::string line = std::string("ERROR: Not supported: ") + e.what() + ".";
        std::cout << line << std::endl;
        common::note_result_limit(line, e.what());
        return common::EXIT_INPUT_ERROR;
    }
    approx::Planner planner(problem, options);
    const bool found = planner.main();
    if (options.m_task == common::SEARCH)
        common::set_result_status(found ? common::result_status::PLAN
                                  : options.m_bound ? common::result_status::GAVE_UP
                                                    : common::result_status::NO_PLAN);
    if (!options.m_result_status || found)
        return common::EXIT_OK;
    return options.m_bound ? common::EXIT_SEARCH_GAVE_UP : common::EXIT_NO_PLAN;
}
