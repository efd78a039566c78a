#include "confplan/options.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace confplan {

namespace {

bool read_number(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(value) && value > 0;
}

}  // namespace

bool parse_options(int argc, char** argv, Options& options, std::string& error)
{
    std::vector<std::string> positional;
    bool validate = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = word + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        double number = 0;
        if (word == "-h" || word == "--help") {
            options.help = true;
        } else if (word == "--version") {
            options.version = true;
        } else if (word == "--quiet") {
            options.quiet = true;
        } else if (word == "--print-input") {
            options.print_input = true;
        } else if (word == "--validate") {
            validate = true;
        } else if (word == "--plan-file") {
            if (!value(options.plan_file))
                return false;
        } else if (word == "--json") {
            if (!value(options.json_file))
                return false;
        } else if (word == "--time-limit") {
            if (!value(text))
                return false;
            if (!read_number(text, options.time_limit)) {
                error = "--time-limit takes a positive number of seconds, not \"" + text + "\"";
                return false;
            }
        } else if (word == "--memory-limit") {
            if (!value(text))
                return false;
            if (!read_number(text, number) || number != std::floor(number) || number > 1e9) {
                error = "--memory-limit takes a positive whole number of MiB, not \"" + text + "\"";
                return false;
            }
            options.memory_limit = static_cast<std::size_t>(number);
        } else if (word == "--jobs") {
            if (!value(text))
                return false;
            if (!read_number(text, number) || number != std::floor(number) || number > 1024) {
                error = "--jobs takes a whole number from 1 to 1024, not \"" + text + "\"";
                return false;
            }
            options.jobs = static_cast<unsigned>(number);
        } else if (word == "--method") {
            if (!value(text))
                return false;
            Method method;
            if (text == "portfolio") {
                options.methods = SCHEDULE;
            } else if (parse_method(text, method)) {
                options.methods = {method};
            } else {
                error = "unknown method \"" + text +
                        "\"; use portfolio, exact, tags, approx-ph, approx-pc, exact-ff, approx-ph-ff or approx-pc-ff";
                return false;
            }
        } else if (word.size() > 1 && word[0] == '-') {
            error = "unknown option " + word;
            return false;
        } else {
            positional.push_back(word);
        }
    }
    if (options.help || options.version)
        return true;
    if (validate) {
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
    options.inputs = positional;
    return true;
}

void write_help(const char* prog_name)
{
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
        << "  progress goes to standard error.\n"
        << "\n"
        << "OPTIONS:\n"
        << "  --plan-file FILE      also write the plan to FILE\n"
        << "  --time-limit SECONDS  limit of the whole run (default: none)\n"
        << "  --memory-limit MIB    memory limit, shared by the methods running at once\n"
        << "  --jobs N              methods run at once (default: the number of cores)\n"
        << "  --method M            portfolio (default), or one method of those below\n"
        << "  --json FILE           write a record of the run for scripts\n"
        << "  --quiet               print only errors on standard error\n"
        << "  --validate            check the plan file PLAN and print the verdict\n"
        << "  --print-input         print the problem as the planners read it, and stop\n"
        << "  -h, --help            print this text\n"
        << "  --version             print the version\n"
        << "\n"
        << "METHODS:\n"
        << "  exact      pddl2al's translation searched by dnfplan (a complete search)\n"
        << "  tags       the translation searched by dnfplan --search tags: knowledge\n"
        << "             per case of each independent part of the uncertainty (fast\n"
        << "             where belief states multiply out, but not complete)\n"
        << "  approx-ph  approxplan -ph -c (the possible-hold approximation)\n"
        << "  approx-pc  approxplan -pc -c (the possible-change approximation)\n"
        << "  exact-ff, approx-ph-ff, approx-pc-ff\n"
        << "             the same with --search ff (relaxed-plan guidance)\n"
        << "  The portfolio runs them in this order: exact, tags, approx-ph, exact-ff,\n"
        << "  approx-ph-ff, approx-pc, approx-pc-ff, up to --jobs at once; with a\n"
        << "  time limit, methods that start while others wait share the time,\n"
        << "  except that exact keeps its core to the end when --jobs is 2 or more.\n"
        << "\n"
        << "EXIT STATUS:\n"
        << "  0 plan found and validated (--validate: the plan is valid)\n"
        << "  1 --validate: the plan is not valid\n"
        << "  11 proven unsolvable   12 no plan found, not proven unsolvable\n"
        << "  22 out of memory       23 out of time\n"
        << "  32 internal error      33 input error      34 unsupported construct\n";
}

}  // namespace confplan
