// Entry of dnfplan: banner, options, the domain file as standard input,
// parsing, then the planner's run.
#include "dnfplan/build_date.h"
#include "common/exit_status.h"
#include "dnfplan/language/globals.h"
#include "common/options.h"
#include "common/out_of_memory.h"
#include "common/result_file.h"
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
    // The action names in the examples are quoted because a shell would take bare parentheses as
    // its own syntax.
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
    // Callers rely on this not returning: main, for instance, goes on to use argv[1] after its
    // test for a missing domain file.
    std::exit(common::EXIT_INPUT_ERROR);
}

// The options of the searches and of what a search reports, and -h.
void add_search_flags(common::OptionTable& table, dnf::Planner& planner)
{
    // The handlers keep a reference to the planner and write into it when the command line is
    // parsed, so the planner must outlive the table. A handler returns false to refuse its value.
    table.value({"--search"}, "greedy|ff|tags|samples",
                [&planner](const std::string& method) {
                    // Names are compared exactly, so "FF" is refused. Whether the method fits the
                    // other options is left to main, which tests the combinations after the whole
                    // line is parsed.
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
                "complete: ending without a plan proves nothing.\n"
                "samples: plans for a growing sample of complete initial\n"
                "states, searched as tags searches, each plan checked by a\n"
                "SAT solver that returns an initial state defeating it,\n"
                "which joins the sample. Complete: when no plan serves the\n"
                "sample, the problem is unsolvable.");
    table.value({"--reduce-plan"}, "FILE",
                [&planner](const std::string& file) {
                    planner.set_reduced_plan_file(file);
                    return true;
                },
                "In place of a search: the plan of the plan file FILE,\n"
                "once it is found valid, without the single actions, the\n"
                "pairs that undo each other and the stretches between\n"
                "contained belief states that it does not need; printed,\n"
                "and written to the --plan-file.");
    table.flag({"--check-reduced"}, [&planner] { planner.set_check_reduced(true); return true; },
               "With --reduce-plan: check the reduced plan once more as a\n"
               "whole, and say \"The reduced plan reaches the goal.\"");
    table.value({"--reduce-seconds"}, "S",
                [&planner](const std::string& text) {
                    char* end = nullptr;
                    const double seconds = std::strtod(text.c_str(), &end);
                    // strtod leaves end at the first character it did not use: "2.5" ends at the
                    // terminator and passes, "2s" stops at the s and is refused. An empty text
                    // would also end at the terminator, hence its own test. Writing !(seconds > 0)
                    // instead of seconds <= 0 refuses "nan" as well, since every comparison with
                    // it is false.
                    if (text.empty() || *end != '\0' || !(seconds > 0))
                        return false;
                    planner.set_reduce_seconds(seconds);
                    return true;
                },
                "With --reduce-plan: stop removing after S seconds.");
    // The effect shows in planner.exit_status(), which main returns at its end. Errors in the
    // domain file do not come that way: they leave through std::exit with status 1.
    table.flag({"--result-status"}, [&planner] { planner.set_result_status(true); return true; },
               "The exit status tells how a search ended: 0 after a plan,\n"
               "4 without one after meeting every belief state it can\n"
               "reach (samples: the problem is unsolvable), 5 without one\n"
               "from a search that is not complete or is bounded, 6 after\n"
               "a plan --optimal proves shortest. Without it, all 0.");
    table.value({"--result"}, "FILE",
                [](const std::string& file) {
                    // Called while the options are parsed, thus before the domain file is read, so
                    // that errors found in the domain can still be noted for FILE. It needs no
                    // planner, as the result is kept in common.
                    common::open_result(file, "dnfplan");
                    return true;
                },
                "At the end of the run, write FILE: one JSON object with\n"
                "\"status\" (a search: plan, shortest plan, no plan or gave\n"
                "up; an execution: valid, not executable, goal missed or\n"
                "unknown action; a reduction: plan or not reduced; limit;\n"
                "error), the \"plan\" of the --plan-file, the failing\n"
                "\"step\", the \"message\" of an error, and \"statistics\".\n"
                "None after memory ran out.");
    table.value({"--lower-bound"}, "N",
                [&planner](const std::string& text) {
                    planner.set_lower_bound_states(static_cast<std::size_t>(common::positive_integer(text)));
                    // The stored value is read back as the test: 0 is refused, so N has to be at
                    // least 1.
                    return planner.lower_bound_states() != 0;
                },
                "With --result: after a search that found a plan, write\n"
                "\"lower_bound\" among the \"statistics\": the landmark-cut\n"
                "estimate of the problem of a sample of up to N initial\n"
                "states, grown as --search samples grows its sample; no\n"
                "plan is shorter. Nothing else in the output changes.");
    table.value({"--bound"}, "N",
                [&planner](const std::string& text) {
                    // 0 stands for "no bound" in main's later test, so it cannot also be a bound
                    // given by the user; storing the number and reading it back refuses it.
                    planner.set_bound(common::positive_integer(text));
                    return planner.bound() != 0;
                },
                "With --search ff, tags or samples: only plans of fewer\n"
                "than N actions (N > 0) are looked for.");
    table.value({"--weight"}, "W",
                [&planner](const std::string& text) {
                    planner.set_weight(static_cast<unsigned>(common::positive_integer(text)));
                    // As with the bound, 0 means that no weight was given. A weight of 1 therefore
                    // counts as given, and main refuses it too where weights are not allowed.
                    return planner.weight() != 0;
                },
                "With --search tags or samples: the open lists ordered by\n"
                "the path length plus W times the estimate (W > 0), for\n"
                "shorter plans.");
    // Only the search method is checked in main. Together with --weight or --optimal the flag is
    // accepted and, as the help says, ignored.
    table.flag({"--hill-climbing"}, [&planner] { planner.set_hill_climbing(true); return true; },
               "With --search tags or samples: each search first climbs,\n"
               "breadth-first on the helpful actions (on all where those\n"
               "run out), from each state to one of a lower estimate;\n"
               "where that stalls, the greedy search runs from the start.\n"
               "Faster where independent parts of the problem each\n"
               "mislead the estimate for a while. Ignored with --bound,\n"
               "--weight or --optimal.");
    table.value({"--counterexamples"}, "K",
                [&planner](const std::string& text) {
                    planner.set_counterexamples(common::positive_integer(text));
                    // 0 is refused here because main reads a nonzero count as a sign that the
                    // option was given.
                    return planner.counterexamples() != 0;
                },
                "With --search samples: each round whose plan fails adds up\n"
                "to K initial states that defeat it (K > 0, default 1):\n"
                "the one failing earliest, then others, each differing\n"
                "from those before on the fluents the plan's check reads.");
    // The conditions named in the help are enforced in main, since --search and --weight may come
    // later on the command line than this flag.
    table.flag({"--optimal"}, [&planner] { planner.set_optimal(true); return true; },
               "With --search samples, without --weight: each round's\n"
               "search is A*, so the plan is a shortest one; under\n"
               "--bound N, an exhausted search proves that no plan of\n"
               "fewer than N actions exists.");
    table.value({"--estimate"}, "max|lm-cut",
                [&planner](const std::string& estimate) {
                    // Tested before anything is stored, so an unknown name leaves the estimate as
                    // it was. Naming max stores false, the same as not asking for lm-cut, which is
                    // why main accepts it without --optimal.
                    if (estimate != "max" && estimate != "lm-cut")
                        return false;
                    planner.set_lm_cut(estimate == "lm-cut");
                    return true;
                },
                "With --optimal: the lower bound that guides A*. max (the\n"
                "default): the dearest goal clause when each step costs\n"
                "the dearest of its conditions plus one. lm-cut: the sum\n"
                "over cuts of steps that every relaxed plan needs, found\n"
                "one after another; never below max, often above it, so\n"
                "fewer states are met, each at a higher cost.");
    // This sets a global and not a planner option, because the scanner consults it. It has to be
    // set before the domain is read, which holds as main parses the options first.
    table.flag({"--nondeterministic"}, [] { dnf::outcome_laws = true; return true; },
               "Read outcome laws, non-deterministic effects: \"outcome A\n"
               "G K causes L, ... if C, ...;\" is an effect of outcome K of\n"
               "the one-of G of action A (both from 1), and \"outcome A G\n"
               "K;\" an outcome without effects; each time A happens,\n"
               "exactly one outcome of each of its one-ofs happens with\n"
               "its other effects. Without it, \"outcome\" is a name. The\n"
               "default search and -e take them; the other searches and\n"
               "checks end \"Not supported\" (status 1).");
    table.flag({"--preconditions-by-cases"}, [&planner] {
        // Example: an action with one law requiring f and another requiring -f is executable while
        // f is unknown, because each complete state satisfies one of the two, although neither law
        // is known to hold.
        planner.set_preconditions_by_cases(true);
        return true;
    },
               "An action is executable in a partial state when each of\n"
               "its complete states satisfies one of its executability\n"
               "laws (a disjunctive precondition over open fluents), not\n"
               "only when one law is known to hold.");
    // Only as the one word after the domain file, which main() reads first.
    table.flag({"-h", "--help"}, [] { return false; }, "Print this text.");
}

// The options as a table: what each sets in the planner, and its help (-e's
// is written by print_help, since a list takes none). -e, -p, -o, -pc and
// -ph are the designed ones; -pc, -ph, -p and -o are accepted for
// compatibility of command lines: this planner has one semantics and
// nothing depends on them.
common::OptionTable option_table(dnf::Planner& planner)
{
    // -e and --execute-plan exclude each other and may each come once.
    auto executes = std::make_shared<bool>(false);
    // The handlers run after this function has returned, so the flag lives in a shared_ptr; a
    // reference to a local would dangle. Both options hold copies of this lambda, and the copies
    // share the one flag: with "-e a --execute-plan F" the second option finds it set and is
    // refused.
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
                   // The task is claimed before any name is added, so a refused second list adds
                   // no actions to the first.
                   if (!execute())
                       return false;
                   for (const char* name : names)
                       planner.add_plan_action(name);
                   return true;
               });
    // Though they set nothing, these words still end an -e list, as does any word starting with
    // "-": in -e "move(2,table)" "move(1,2)" -p the list has two names.
    table.flag({"-p", "-o", "-pc", "-ph"}, [] { return true; },
               "Accepted, for the command lines of earlier versions; they\n"
               "change nothing in the run: this planner has one semantics\n"
               "and prints no decisive sets.");
    table.value({"--plan-file"}, "FILE",
                [&planner](const std::string& file) {
                    planner.set_plan_file(file);
                    return true;
                },
                "Write the plan found to FILE, one action per line, then\n"
                "\"; cost = N (unit cost)\".");
    table.value({"--execute-plan"}, "FILE",
                [&planner, execute](const std::string& file) {
                    // Claimed first, so a refused option does not replace the file or the actions
                    // of the one accepted before it.
                    if (!execute())
                        return false;
                    planner.set_executed_plan_file(file);
                    return true;
                },
                "Execute the actions of the plan file FILE as -e would; a\n"
                "name the domain lacks ends the run with status 1.");
    // This flag and the two below choose how an execution is decided or printed, but do not ask
    // for one: among the options, only -e and --execute-plan set the DOPLAN task.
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
    table.flag({"--by-sat"}, [&planner] { planner.set_by_sat(true); return true; },
               "With -e or --execute-plan: print what --brief prints, but\n"
               "decide it by a SAT solver asked for an initial state from\n"
               "which the plan fails. It reasons on complete states.");
    add_search_flags(table, planner);
    return table;
}

// Every option with its help, exit status 0. The usage text of a bad
// command line (write_usage) stays as it was; this one says what -p and -o
// do here, which is nothing.
[[noreturn]] void print_help(const char* prog_name)
{
    const std::string prog = prog_name;
    std::cout << "USAGE:\n"
              << "  " << prog << " input_domain [options]\n"
              << "\n"
              << "OPTIONS:\n"
              << "  -e action1 action2 action3 ...\n"
              << "     Perform a sequence of actions and print out\n"
              << "     results step by step. The planner does not\n"
              << "     search for a plan. The list ends at the next\n"
              << "     word that begins with \"-\".\n";
    // This planner never runs. It exists because building the table needs a planner for its
    // handlers to refer to, and write_help takes its text from that table.
    dnf::Planner planner(&dnf::reader, &dnf::timer);
    option_table(planner).write_help(std::cout);
    std::cout << "EXAMPLES:\n"
              << "  " << prog << " blw.al\n"
              << "     Find a conformant plan for blw.al.\n"
              << "  " << prog << " blw.al -e \"move(2,table)\" \"move(1,2)\"\n"
              << "     Execute the plan [move(2,table);move(1,2)].\n"
              << "\n"
              << "Standard output is written line by line; when memory runs out\n"
              << "the run ends with \"ERROR: Out of memory.\" and status 3.\n";
    // Help that was asked for is a success, unlike the usage text, which ends with the input error
    // status. No domain file has been opened at this point.
    std::exit(common::EXIT_OK);
}

}  // namespace

int main(int argc, char** argv)
{
    // Every line reaches its reader at once, so a run stopped from outside
    // leaves all it printed; memory running out ends the run cleanly.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    // Installed before the planner is built, so that its allocations are covered too.
    common::install_out_of_memory_handler();
    // The planner gets the addresses of the global reader and timer while the reader is still
    // empty; the reader is filled further down, before planner.main() is called.
    dnf::Planner planner(&dnf::reader, &dnf::timer);
    // Printed before the command line is looked at, so the banner also stands above the usage and
    // help texts.
    std::cout << "DNF version 1.0 - Built date: " << DNF_BUILD_DATE << std::endl;

    // The language allows argc to be 0, and argv[0] is null then.
    const char* prog = argc > 0 ? argv[0] : "dnfplan";
    if (argc <= 1)
        print_usage(prog);
    // Asks for the one word in the place of the domain file. After a domain file, -h goes to the
    // option table instead, where its handler refuses it.
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))
        print_help(prog);
    // Parsing starts at index 2, behind the program name and the domain file. The handlers have
    // filled the planner once this is done, so the tests below see the final values whatever the
    // order of the options: "--weight 3 --search tags" is judged like "--search tags --weight 3".
    if (option_table(planner).parse(argc, argv, 2))
        print_usage(prog);
    // The default search is not the search library's, which the bound is in.
    if (planner.bound() != 0 && planner.search_method() == dnf::SearchMethod::GREEDY)
        print_usage(prog);
    // Only the lazy searches take a weight.
    if (planner.weight() != 0 && planner.search_method() != dnf::SearchMethod::TAGS &&
        planner.search_method() != dnf::SearchMethod::SAMPLES)
        print_usage(prog);
    if (planner.lm_cut() && !planner.optimal())
        print_usage(prog);
    // A weight lets A* prefer a longer plan found sooner, so the claim of a shortest plan would no
    // longer hold; it is refused outright rather than ignored.
    if (planner.optimal() && (planner.search_method() != dnf::SearchMethod::SAMPLES || planner.weight() != 0))
        print_usage(prog);
    // The count must be 0 while the option is not given, or a plain run with the default search
    // would end here.
    if (planner.counterexamples() != 0 && planner.search_method() != dnf::SearchMethod::SAMPLES)
        print_usage(prog);
    if (planner.hill_climbing() && planner.search_method() != dnf::SearchMethod::TAGS &&
        planner.search_method() != dnf::SearchMethod::SAMPLES)
        print_usage(prog);

    // Reader::read takes its text from stdin, so the domain file is put in its place. This comes
    // after the option tests, so a bad command line is reported before a file that cannot be
    // opened.
    if (!std::freopen(argv[1], "r", stdin))
        common::fail_cannot_open(prog, argv[1]);

    // The slot covers the parse alone. On a syntax error the process ends inside read, and the
    // matching end is not reached.
    dnf::timer.start(dnf::READ_SLOT);
    dnf::reader.read();
    dnf::timer.end(dnf::READ_SLOT);

    planner.main();
    // Returning destroys the planner first and the global reader and timer afterwards, so the
    // pointers it holds stay valid for its whole life.
    return planner.exit_status();
}
