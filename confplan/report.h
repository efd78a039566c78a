// What a run tells: log lines on standard error ("confplan: ..."; with
// --quiet only errors), and the record of the run that --json writes for
// scripts, one JSON object with the same facts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "confplan/outcome.h"
#include "confplan/status.h"

namespace confplan {

class Log {
public:
    explicit Log(bool quiet) : m_quiet(quiet) {}
    void info(const std::string& text) const;
    void error(const std::string& text) const;

private:
    bool m_quiet;
};

struct MethodResult {
    std::string method;  // its name
    Outcome outcome = Outcome::NOT_RUN;
    double seconds = 0;
    double peak_mib = 0;
    std::string message;
};

struct RunRecord {
    std::vector<std::string> inputs;
    std::string domain;
    std::string problem;
    std::size_t objects = 0;
    long atoms = -1;    // ground atoms of the translation; -1 when none was made
    long actions = -1;  // ground actions of the translation
    std::vector<MethodResult> methods;
    std::vector<std::string> plan;  // PDDL forms of the validated plan
    std::string plan_method;
    std::size_t original_length = 0;  // of the plan as its method found it
    bool reduced = false;             // the plan is the reduction's, validated
    bool shortest = false;            // the plan is proven a shortest one (--anytime)
    bool cheapest = false;            // the plan is proven a cheapest one (--anytime)
    std::uint64_t cost = 0;           // the plan's cost: its length, or with action costs their sum
    std::string cost_line;            // "; cost = N (unit cost)" or "; cost = N (general cost)"
    Status status = INTERNAL_ERROR;
    std::string message;  // the error or the reason behind the status
    double seconds = 0;

    // Writes the record; false when the file cannot be written.
    bool write_json(const std::string& path) const;
};

// "1.23" with two decimals.
std::string seconds_text(double seconds);
// "559 MiB", rounded.
std::string mib_text(double mib);
// The set-up phrase of a start line: " (time limit 12.00 s, memory limit
// 512 MiB)"; empty without limits (infinite seconds, 0 MiB).
std::string limits_text(double seconds, std::size_t mib);

}  // namespace confplan
