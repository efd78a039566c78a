/*
 * Turns the command line into an Options record and prints the help text. Parsing goes in two
 * stages: a table of setters first stores each word as it comes, then the checks that need the
 * whole line run, such as how many files were given and which flags need each other. Flags may
 * therefore stand before or after the files. Setters report failure by returning false and leaving
 * a message in a string shared with the caller. The method list is filled in last, so later code
 * finds at least one method unless only help or the version was asked for.
 */
#include "confplan/options.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <type_traits>

#include "common/options.h"
#include "confplan/input.h"

namespace confplan {

namespace {

// Accepts a text only if strtod consumes all of it and the result is finite and above zero: "2.5"
// and "1e3" pass, while "5s", "", "0", "-1", "inf" and "1e999" (which overflows to infinity) do
// not. Since 0 is refused, a 0 in Options can go on meaning that no limit was given. The value is
// overwritten even when the text is refused, so callers must look at the result first.
bool read_number(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(value) && value > 0;
}

// The flags of the command line; `error` says why a setter refused. A file
// flag refuses a word that is itself an option: `--plan-file --quiet` lacks
// its file.
common::OptionTable option_table(Options& options, bool& validate, std::vector<std::string>& positional,
                                 std::string& error)
{
    // Wraps a setter so that it never sees a word that looks like an option. A lone "-" has size 1
    // and passes through. The inner lambda copies flag and set because it outlives this call;
    // error is held by reference, so the message reaches the caller's string.
    auto value = [&error](const char* flag, auto set) {
        return [&error, flag, set](const std::string& word) {
            if (word.size() > 1 && word[0] == '-') {
                error = std::string(flag) + " needs a value";
                return false;
            }
            return set(word);
        };
    };
    // Reads a whole number from 1 to most into out, whatever its integer type. There is no test
    // for a lower bound because read_number already refuses zero and less, and 1 is the smallest
    // positive whole number. For --jobs, "8" and "1e1" give 8 and 10, while "2.5" (its floor is 2)
    // and "1025" are refused.
    auto whole = [&error](const char* flag, const std::string& text, double most, const char* what, auto& out) {
        double number = 0;
        if (!read_number(text, number) || number != std::floor(number) || number > most) {
            error = std::string(flag) + " takes " + what + ", not \"" + text + "\"";
            return false;
        }
        // The range test has to come before this cast, since converting a double that the target
        // type cannot hold is undefined. decltype(out) is a reference, which must be stripped to
        // name the type to cast to.
        out = static_cast<std::remove_reference_t<decltype(out)>>(number);
        return true;
    };
    common::OptionTable table;
    // A setter's result says whether the word was accepted. An assignment of true yields true, so
    // these flags can store and accept in one expression.
    table.flag({"-h", "--help"}, [&] { return options.help = true; })
        .flag({"--version"}, [&] { return options.version = true; })
        .flag({"--quiet"}, [&] { return options.quiet = true; })
        .flag({"--print-input"}, [&] { return options.print_input = true; })
        .flag({"--strict"}, [&] {
            // This acts during parsing and outside Options, so it has taken effect even if a later
            // word makes the command line fail.
            set_strict_input(true);
            return options.strict = true;
        })
        .flag({"--validate"}, [&] { return validate = true; })
        .flag({"--no-reduce"}, [&] {
            // Returning the assignment itself would yield false and count as a refusal, hence the
            // separate return.
            options.reduce = false;
            return true;
        })
        .flag({"--anytime"}, [&] { return options.anytime = true; })
        .flag({"--no-improve"}, [&] {
            options.improve = false;
            return true;
        })
        .value({"--plan-file"}, "FILE", value("--plan-file", [&](const std::string& w) {
                   options.plan_file = w;
                   return true;
               }))
        .value({"--json"}, "FILE", value("--json", [&](const std::string& w) {
                   options.json_file = w;
                   return true;
               }))
        .value({"--time-limit"}, "SECONDS", [&](const std::string& w) {
                   if (read_number(w, options.time_limit))
                       return true;
                   error = "--time-limit takes a positive number of seconds, not \"" + w + "\"";
                   return false;
               })
        .value({"--memory-limit"}, "MIB", [&, whole](const std::string& w) {
                   // The helper whole is captured by copy, because the setters run after
                   // option_table has returned and its local variables are gone.
                   return whole("--memory-limit", w, 1e9, "a positive whole number of MiB", options.memory_limit);
               })
        .value({"--jobs"}, "N", [&, whole](const std::string& w) {
                   return whole("--jobs", w, 1024, "a whole number from 1 to 1024", options.jobs);
               })
        .value({"--method"}, "M", [&](const std::string& w) {
                   // Clearing first makes the last --method win. "portfolio" leaves the list
                   // empty, which parse_options later fills with the whole table, so "--method
                   // tags --method portfolio" runs every method.
                   options.methods.clear();
                   if (w == "portfolio")
                       return true;
                   if (const Method* method = find_method(w)) {
                       options.methods = {method};
                       return true;
                   }
                   error = "unknown method \"" + w + "\"; use portfolio, " + method_names();
                   return false;
               })
        .positional([&](const std::string& word) {
            // Files are only collected here; how many are allowed depends on --validate, which may
            // come later on the line.
            positional.push_back(word);
            return true;
        });
    return table;
}

}  // namespace

bool parse_options(int argc, char** argv, Options& options, std::string& error)
{
    // The setters keep references to these two locals, to options and to error, so all of them
    // must stay alive until parse has returned.
    std::vector<std::string> positional;
    bool validate = false;
    const common::OptionError fault = option_table(options, validate, positional, error).parse(argc, argv, 1);
    // Only these two kinds get their message here. When a setter refused a word, error already
    // holds its reason and must not be overwritten.
    if (fault.kind == common::OptionError::UNKNOWN)
        error = "unknown option " + fault.word;
    else if (fault.kind == common::OptionError::MISSING_VALUE)
        error = fault.word + " needs a value";
    if (fault)
        return false;
    // Help and version need no files, so they return before the counts are checked, with inputs
    // and methods not filled in. A bad option elsewhere on the line has already failed above.
    if (options.help || options.version)
        return true;
    if (validate) {
        // The last word is the plan and the one or two before it are the input: "d.pddl p.pddl
        // plan" leaves two inputs, "both.pddl plan" leaves one. Taking the plan off the list lets
        // the code below treat the rest as in a normal run.
        if (positional.size() < 2 || positional.size() > 3) {
            error = "--validate takes the domain and problem files (or one file with both) and a plan file";
            return false;
        }
        options.validated_plan = positional.back();
        positional.pop_back();
    } else if (positional.empty() || positional.size() > 2) {
        error = positional.empty() ? "no input file" : "too many input files";
        return false;
    }
    // A time limit of 0 means none was given. Validating a plan or printing the input does not
    // search, so --anytime is let through there without a limit.
    if (options.anytime && options.time_limit <= 0 && options.validated_plan.empty() && !options.print_input) {
        error = "--anytime needs --time-limit: it searches for shorter plans until the limit";
        return false;
    }
    options.inputs = positional;
    // Stores pointers to the rows of the static table, in schedule order; they need no freeing and
    // stay valid after this returns.
    if (options.methods.empty())
        for (const Method& method : methods())
            options.methods.push_back(&method);
    return true;
}

// The method list, their order and the limits in this text are written by hand. A row added to
// methods() shows up by itself in the message for an unknown --method, but not here, so the two
// have to be changed together. The same holds for flags added to option_table.
void write_help(const char* prog_name)
{
    // prog_name must not be null, since a std::string is built from it.
    const std::string prog = prog_name;
    std::cout
        << "USAGE:\n"
        << "  " << prog << " DOMAIN.pddl PROBLEM.pddl [options]\n"
        << "  " << prog << " COMBINED.pddl [options]\n"
        << "  " << prog << " --validate DOMAIN.pddl PROBLEM.pddl PLAN\n"
        << "\n"
        << "  Find a conformant plan: one that reaches the goal from every initial state\n"
        << "  the problem allows (oneof: exactly one holds; atoms the initial state does\n"
        << "  not mention are false). The methods run side by side as a portfolio, and\n"
        << "  every plan is validated before it is reported. The plan goes to standard\n"
        << "  output, one (action obj ...) per line, then \"; cost = N (unit cost)\";\n"
        << "  progress goes to standard error. The plan is reduced first: actions, undo\n"
        << "  pairs and loops it does not need are removed, and the shorter plan is\n"
        << "  validated again. After the first plan a short improvement phase looks for\n"
        << "  a shorter one (a share of the time to the first plan, capped; at least 2 s\n"
        << "  while the plan is over 3 times a lower bound); the log says which plan is\n"
        << "  reported and why.\n"
        << "\n"
        << "OPTIONS:\n"
        << "  --plan-file FILE      also write the plan to FILE\n"
        << "  --time-limit SECONDS  limit of the whole run (default: none)\n"
        << "  --memory-limit MIB    memory limit, shared by the methods running at once\n"
        << "                        (default: 3/4 of the physical memory)\n"
        << "  --jobs N              methods run at once (default: the number of cores)\n"
        << "  --method M            portfolio (default), or one method of those below\n"
        << "  --no-reduce           report the plan as its method found it, not reduced\n"
        << "  --no-improve          report the first validated plan, without the phase\n"
        << "                        that looks for a shorter one\n"
        << "  --anytime             with --time-limit: go on searching for shorter plans\n"
        << "                        until the limit (each one also to FILE.1, FILE.2, ...\n"
        << "                        with --plan-file FILE)\n"
        << "  --json FILE           write a record of the run for scripts\n"
        << "  --quiet               print only errors on standard error\n"
        << "  --validate            check the plan file PLAN and print the verdict\n"
        << "  --print-input         print the problem as the planners read it, and stop\n"
        << "  --strict              every warning of the input check is an error (33)\n"
        << "  -h, --help            print this text\n"
        << "  --version             print the version\n"
        << "\n"
        << "METHODS:\n"
        << "  exact      pddl2al's translation searched by dnfplan (a complete search,\n"
        << "             also of non-deterministic effects)\n"
        << "  tags       the translation searched by dnfplan --search tags: knowledge\n"
        << "             per case of each independent part of the uncertainty (fast\n"
        << "             where belief states multiply out, but not complete)\n"
        << "  samples    the translation searched by dnfplan --search samples: plans\n"
        << "             for a growing sample of initial states, each checked by a SAT\n"
        << "             solver that returns an initial state defeating it (complete)\n"
        << "  approx-ph  approxplan -ph -c (the possible-hold approximation)\n"
        << "  approx-pc  approxplan -pc -c (the possible-change approximation)\n"
        << "  exact-ff, approx-ph-ff, approx-pc-ff\n"
        << "             the same with --search ff (relaxed-plan guidance)\n"
        << "  The portfolio runs them in this order: exact, tags, samples, approx-ph,\n"
        << "  exact-ff, approx-ph-ff, approx-pc, approx-pc-ff, up to --jobs at once; with a\n"
        << "  time limit, methods that start while others wait share the time;\n"
        << "  without one, they take turns in slices of 1 s, 2 s, 4 s, ... (each\n"
        << "  suspended between its turns, nothing lost) until one answers. exact\n"
        << "  keeps its core to the end when --jobs is 2 or more.\n"
        << "\n"
        << "EXIT STATUS:\n"
        << "  0 plan found and validated (--validate: the plan is valid)\n"
        << "  1 --validate: the plan is not valid\n"
        << "  11 proven unsolvable   12 no plan found, not proven unsolvable\n"
        << "  22 out of memory, or a memory limit too small to start a planner\n"
        << "  23 out of time\n"
        << "  32 internal error      33 input error      34 unsupported construct\n"
        << "     (34 also when no method takes the input: each met a planner's limit)\n"
        << "  35 output error: the plan or the record cannot be written where asked\n"
        << "     (checked before the search where it can be)\n"
        << "  128+N stopped by signal N; the methods are ended and nothing is left\n";
}

}  // namespace confplan
