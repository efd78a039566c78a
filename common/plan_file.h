// Plan files: the form every planner and validator exchanges plans in. One
// action per line, then a comment line "; cost = N (unit cost)". When read,
// ";" starts a comment and blank lines are skipped.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace common {

// One action read from a plan file, with its line number (from 1).
struct PlanStep {
    int line = 0;
    std::string text;  // the line without its comment and surrounding blanks
};

// Reads the actions of the plan file at path into steps. False when the file
// cannot be opened or read.
bool read_plan_file(const std::string& path, std::vector<PlanStep>& steps);

// Writes the actions, one per line, and the cost line to path. The text goes
// to a temporary file beside it that is renamed into place when complete, so
// a run that ends early (out of memory, a signal) leaves no partial plan file.
// False, with nothing left behind, when the file cannot be written. The
// actions written are also the plan of the run's result (result_file.h).
bool write_plan_file(const std::string& path, const std::vector<std::string>& actions);
// The same with `cost_line` as the last line, as a plan of general cost ends.
bool write_plan_file(const std::string& path, const std::vector<std::string>& actions, const std::string& cost_line);

// "; cost = N (unit cost)": the last line of a plan of N actions that each cost 1.
std::string unit_cost_line(std::size_t length);

}  // namespace common
