// confplan's command line, read against a table of flags (common/options.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "confplan/method.h"

namespace confplan {

struct Options {
    std::vector<std::string> inputs;  // the domain and the problem, or one file with both
    std::string validated_plan;       // --validate: the plan file to check
    std::string plan_file;
    std::string json_file;
    double time_limit = 0;         // seconds; 0: none
    std::size_t memory_limit = 0;  // MiB; 0: none
    unsigned jobs = 0;             // 0: the number of cores
    std::vector<const Method*> methods;  // empty: every method, in the table's order
    bool reduce = true;    // --no-reduce: report plans as the methods found them
    bool anytime = false;  // go on to the time limit for shorter plans
    bool improve = true;   // --no-improve: report the first validated plan, with no improvement phase
    bool quiet = false;
    bool print_input = false;  // print the problem as the planners read it, then stop
    bool strict = false;       // every warning of the semantic check is an error
    bool help = false;
    bool version = false;
};

// Reads argv into options; false, with `error` set, for a bad command line.
bool parse_options(int argc, char** argv, Options& options, std::string& error);

// The text of --help.
void write_help(const char* prog_name);

}  // namespace confplan
