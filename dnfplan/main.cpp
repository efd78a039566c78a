// Entry of dnfplan: banner, options, the domain file as standard input,
// parsing, then the planner's run.
#include "dnfplan/build_date.h"
#include "common/exit_status.h"
#include "dnfplan/language/globals.h"
#include "common/options.h"
#include "common/out_of_memory.h"
#include "dnfplan/planner.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace {

// The usage text on standard output.
void write_usage(const char* prog_name)
{
    const std::string prog = prog_name;
    std::cout << "USAGE:\n"
              << "  " << prog << " input_domain [options]\n"
              << "\n"
              << "OPTIONS:\n"
              << "  -e action1 action2 action3 ...\n"
              << "     Perform a sequence of actions and print out\n"
              << "     results step by step. The planner does not\n"
              << "     search for a plan.\n"
              << "\n"
              << "  -p\n"
              << "     Force the planner to use the possible world semantics (VEK*).\n"
              << "     This option should be used for testing purpose only.\n"
              << "  -o\n"
              << "     Print out decisive sets. Effective only when option -p\n"
              << "     is not specified.\n"
              << "EXAMPLES:\n"
              << "  " << prog << " blw.al\n"
              << "     Find a conformant plan for blw.al. The system will\n"
              << "     automatically detect necessary fluents to be considered.\n"
              << "  " << prog << " blw.al -e \"move(2,table)\" \"move(1,2)\" -p\n"
              << "     Execute the plan [move(2,table);move(1,2)].\n"
              << "     The possible world semantics is used.\n"
              << "\n";
}

// The usage text, exit status 1: the answer to a bad command line.
[[noreturn]] void print_usage(const char* prog_name)
{
    write_usage(prog_name);
    std::exit(common::EXIT_INPUT_ERROR);
}

// The options of the searches and of what a search reports, and -h.
void add_search_flags(common::OptionTable& table, dnf::Planner& planner)
{
    // Also "samples" (README): the help text stays as it was, so -h lists
    // only the searches it listed before.
    table.value({"--search"}, "greedy|ff|tags",
                [&planner](const std::string& method) {
                    if (method == "ff")
                        planner.set_search(dnf::SearchMethod::FF);
                    else if (method == "tags")
                        planner.set_search(dnf::SearchMethod::TAGS);
                    else if (method == "samples")
                        planner.set_search(dnf::SearchMethod::SAMPLES);
                    else if (method == "greedy")
                        planner.set_search(dnf::SearchMethod::GREEDY);
                    else
                        return false;
                    return true;
                },
                "greedy (the default): best-first on the number of goal\n"
                "clauses that hold in every state of the belief state.\n"
                "ff: greedy best-first on the length of a relaxed plan\n"
                "(delete effects ignored) from the states of the belief\n"
                "state, preferring the actions that start it; the counts\n"
                "of evaluations and expansions follow the statistics.\n"
                "tags: greedy best-first over what is known, for each\n"
                "literal, in every case of each independent part of the\n"
                "initial uncertainty. It scales past belief states that\n"
                "multiply out, and its plans are conformant, but it is not\n"
                "complete: ending without a plan proves nothing.");
    // The options below have no help line, so that -h prints what it printed
    // before them; README describes them.
    // In place of a search: the valid plan of FILE without the actions, runs
    // of two and stretches between contained belief states it does not need.
    table.value({"--reduce-plan"}, "FILE",
                [&planner](const std::string& file) {
                    planner.set_reduced_plan_file(file);
                    return true;
                });
    // With --reduce-plan: check the reduced plan once more as a whole and say
    // so, for a caller that takes that check as its validation.
    table.flag({"--check-reduced"}, [&planner] { planner.set_check_reduced(true); return true; });
    // With --reduce-plan: stop removing after S seconds.
    table.value({"--reduce-seconds"}, "S",
                [&planner](const std::string& text) {
                    char* end = nullptr;
                    const double seconds = std::strtod(text.c_str(), &end);
                    if (text.empty() || *end != '\0' || !(seconds > 0))
                        return false;
                    planner.set_reduce_seconds(seconds);
                    return true;
                });
    // A search ends with 0 after a plan, 4 without one after meeting every
    // belief state it can reach (samples: the problem is unsolvable), 5
    // without one from a search that is not complete.
    table.flag({"--result-status"}, [&planner] { planner.set_result_status(true); return true; });
    // With --search ff, tags or samples: only plans of fewer than N actions
    // are looked for; main() refuses it with the default search.
    table.value({"--bound"}, "N",
                [&planner](const std::string& text) {
                    planner.set_bound(common::positive_integer(text));
                    return planner.bound() != 0;
                });
    // With --search tags or samples: the open lists ordered by g + W * h
    // (path length plus W times the estimate) for shorter plans; main()
    // refuses it with the other searches.
    table.value({"--weight"}, "W",
                [&planner](const std::string& text) {
                    planner.set_weight(static_cast<unsigned>(common::positive_integer(text)));
                    return planner.weight() != 0;
                });
    // With --search samples: each round's search is A*, so that the plan is a
    // shortest one; main() refuses it with the other searches and a weight.
    table.flag({"--optimal"}, [&planner] { planner.set_optimal(true); return true; });
    // An action is executable in a partial state when each of its complete
    // states satisfies one of its executability laws, not only when one law
    // is known to hold: exact for a disjunctive precondition over open atoms.
    table.flag({"--preconditions-by-cases"}, [&planner] {
        planner.set_preconditions_by_cases(true);
        return true;
    });
    // Only as the one word after the domain file, which main() reads first.
    table.flag({"-h", "--help"}, [] { return false; }, "Print this text.");
}

// The options beyond the designed usage text, as a table: what each sets in
// the planner, and its help. -e, -p, -o, -pc and -ph are the designed ones.
// -pc, -ph, -p and -o are accepted for compatibility of command lines; this
// planner has one semantics and nothing depends on them.
common::OptionTable option_table(dnf::Planner& planner)
{
    // -e and --execute-plan exclude each other and may each come once.
    auto executes = std::make_shared<bool>(false);
    auto execute = [&planner, executes]() {
        if (*executes)
            return false;
        *executes = true;
        planner.set_task(common::DOPLAN);
        return true;
    };
    common::OptionTable table;
    // Action names run up to the next word that starts with "-".
    table.list({"-e"}, [](std::string_view word) { return word.starts_with('-'); }, true,
               [&planner, execute](common::OptionTable::Words names) {
                   if (!execute())
                       return false;
                   for (const char* name : names)
                       planner.add_plan_action(name);
                   return true;
               });
    for (std::string_view name : {"-pc", "-ph", "-p", "-o"})
        table.flag({name}, [] { return true; });
    table.value({"--plan-file"}, "FILE",
                [&planner](const std::string& file) {
                    planner.set_plan_file(file);
                    return true;
                },
                "Write the plan found to FILE, one action per line, then\n"
                "\"; cost = N (unit cost)\".");
    table.value({"--execute-plan"}, "FILE",
                [&planner, execute](const std::string& file) {
                    if (!execute())
                        return false;
                    planner.set_executed_plan_file(file);
                    return true;
                },
                "Execute the actions of the plan file FILE as -e would; a\n"
                "name the domain lacks ends the run with status 1.");
    table.flag({"--brief"}, [&planner] { planner.set_brief(true); return true; },
               "With -e or --execute-plan: print the actions but not the\n"
               "belief states, then \"Goal satisfied.\" or \"Goal not\n"
               "satisfied.\"");
    table.flag({"--by-parts"}, [&planner] { planner.set_by_parts(true); return true; },
               "With -e or --execute-plan: print what --brief prints, but\n"
               "decide it condition by condition, each over the part of\n"
               "the initial uncertainty it depends on, without belief\n"
               "states; it scales with the plan, not with the belief\n"
               "state. It reasons on complete states.");
    // With -e or --execute-plan: what --brief prints, decided by a SAT solver
    // over complete states, as --by-parts does (no help line; README has it).
    table.flag({"--by-sat"}, [&planner] { planner.set_by_sat(true); return true; });
    add_search_flags(table, planner);
    return table;
}

// The usage text and the options beyond it, exit status 0.
[[noreturn]] void print_help(const char* prog_name)
{
    write_usage(prog_name);
    std::cout << "MORE OPTIONS:\n";
    dnf::Planner planner(&dnf::reader, &dnf::timer);
    option_table(planner).write_help(std::cout);
    std::cout << "Standard output is written line by line; when memory runs out\n"
              << "the run ends with \"ERROR: Out of memory.\" and status 3.\n";
    std::exit(common::EXIT_OK);
}

}  // namespace

int main(int argc, char** argv)
{
    // Every line reaches its reader at once, so a run stopped from outside
    // leaves all it printed; memory running out ends the run cleanly.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    common::install_out_of_memory_handler();
    dnf::Planner planner(&dnf::reader, &dnf::timer);
    std::cout << "DNF version 1.0 - Built date: " << DNF_BUILD_DATE << std::endl;

    const char* prog = argc > 0 ? argv[0] : "dnfplan";
    if (argc <= 1)
        print_usage(prog);
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))
        print_help(prog);
    if (option_table(planner).parse(argc, argv, 2))
        print_usage(prog);
    // The default search is not the search library's, which the bound is in.
    if (planner.bound() != 0 && planner.search_method() == dnf::SearchMethod::GREEDY)
        print_usage(prog);
    // Only the lazy searches take a weight.
    if (planner.weight() != 0 && planner.search_method() != dnf::SearchMethod::TAGS &&
        planner.search_method() != dnf::SearchMethod::SAMPLES)
        print_usage(prog);
    if (planner.optimal() && (planner.search_method() != dnf::SearchMethod::SAMPLES || planner.weight() != 0))
        print_usage(prog);

    if (!std::freopen(argv[1], "r", stdin))
        common::fail_cannot_open(prog, argv[1]);

    dnf::timer.start(dnf::READ_SLOT);
    dnf::reader.read();
    dnf::timer.end(dnf::READ_SLOT);

    planner.main();
    return planner.exit_status();
}
