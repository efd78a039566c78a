#include "confplan/outcome.h"

#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "common/exit_status.h"

namespace confplan {

const char* outcome_name(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NOT_RUN: return "not run";
    case Outcome::PLAN: return "plan";
    case Outcome::UNSOLVABLE: return "unsolvable";
    case Outcome::NO_PLAN: return "no plan";
    case Outcome::TIME_OUT: return "time-out";
    case Outcome::MEMORY_OUT: return "memory-out";
    case Outcome::ERROR: return "error";
    case Outcome::CRASH: return "crash";
    case Outcome::STOPPED: return "stopped";
    case Outcome::INVALID: return "invalid plan";
    case Outcome::NOT_FOR_INPUT: return "not for this input";
    }
    return "";
}

namespace {

// The end by a signal that confplan did not send.
Outcome read_signal(const Process& child, bool memory_limited, std::string& message)
{
    const int sig = child.signal();
    if (sig == SIGXCPU || sig == SIGKILL)
        return Outcome::TIME_OUT;
    if (memory_limited && (sig == SIGABRT || sig == SIGSEGV))
        return Outcome::MEMORY_OUT;
    message = "ended by signal " + std::to_string(sig);
    return Outcome::CRASH;
}

}  // namespace

Outcome read_outcome(const Process& child, bool memory_limited, const std::string& plan_file, std::string& message)
{
    if (child.killed())
        return child.killed_for_time() ? Outcome::TIME_OUT : Outcome::STOPPED;
    if (child.exit_code() < 0)
        return read_signal(child, memory_limited, message);
    switch (child.exit_code()) {
    case common::EXIT_OUT_OF_MEMORY: return Outcome::MEMORY_OUT;
    case common::EXIT_NO_PLAN:
    case common::EXIT_SEARCH_GAVE_UP: return Outcome::NO_PLAN;
    case common::EXIT_OK:
    case common::EXIT_SHORTEST_PLAN:
        if (plan_file.empty() || access(plan_file.c_str(), R_OK) == 0)
            return Outcome::PLAN;
        message = error_line(child.stdout_path());
        return Outcome::ERROR;
    default: break;
    }
    message = error_line(child.stderr_path());
    if (message.empty())
        message = error_line(child.stdout_path());
    // The loader maps the program and its libraries first: under a small
    // address-space limit the program never starts.
    if (child.exit_code() == 127 && memory_limited && message.find("shared") != std::string::npos) {
        message = "the memory limit is too small to start the planner";
        return Outcome::MEMORY_OUT;
    }
    if (child.exit_code() == 127 && message.empty())
        message = "could not be started";
    return Outcome::ERROR;
}

bool search_exhausted(const Process& child)
{
    return !child.killed() && child.exit_code() == common::EXIT_NO_PLAN;
}

std::string proof_text(const Process& child)
{
    std::ifstream in(child.stdout_path());
    const std::string marker = "the problem is unsolvable (";
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find(marker);
        if (at == std::string::npos)
            continue;
        const std::string count = line.substr(at + marker.size(), line.find(' ', at + marker.size()) - at - marker.size());
        return "no plan serves " + count + " sampled initial state(s), each an initial state of the problem";
    }
    return "the search met every belief state it can reach without a plan";
}

std::string error_line(const std::string& path)
{
    std::ifstream in(path);
    std::string line, first;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line.starts_with("ERROR"))
            return line;
        if (first.empty())
            first = line;
    }
    return first;
}

}  // namespace confplan
