/*
 * Turns the end of a child process into an Outcome, and into the words a message needs. How the
 * process ended is asked first, and the result file is opened only when a kill, a signal or a
 * telling exit status has not settled the matter. Where the result is read, its status decides the
 * outcome and the exit status serves only for messages. The text for a message follows the same
 * facts, but there the result's own message goes before the exit status.
 */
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
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point at one added without a name.
    return "";
}

namespace {

// The exit status of a child that could not become the program (child.cpp).
constexpr int START_FAILED = 127;

// What a child that could not start wrote of why (child.cpp writes it, or
// the loader does); a message only.
std::string start_failure(const Process& child)
{
    // A file that cannot be opened gives no lines and so ends in the fallback text below.
    std::ifstream in(child.stderr_path());
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            return line;
    return "could not be started";
}

// The end by a signal that confplan did not send.
Outcome read_signal(const Process& child, bool memory_limited, std::string& message)
{
    const int sig = child.signal();
    // The kernel sends SIGXCPU at the soft CPU-time limit and SIGKILL at the hard one.
    // read_outcome has dealt with confplan's own kills before it calls here.
    if (sig == SIGXCPU || sig == SIGKILL)
        return Outcome::TIME_OUT;
    // A failed allocation often ends in an abort (an uncaught std::bad_alloc) or in a null pointer
    // being used. Without a limit the same two signals count as a crash.
    if (memory_limited && (sig == SIGABRT || sig == SIGSEGV))
        return Outcome::MEMORY_OUT;
    message = "ended by signal " + std::to_string(sig);
    return Outcome::CRASH;
}

}  // namespace

Outcome read_outcome(const Process& child, bool memory_limited, const std::string& plan_file, std::string& message,
                     common::Result& result)
{
    // Cleared before any return, so that an early one does not leave the caller with the result of
    // another run.
    result = common::Result();
    // Must come before the signal test: read_signal takes any SIGKILL for a time-out, also one
    // sent because the run was stopped.
    if (child.killed())
        return child.killed_for_time() ? Outcome::TIME_OUT : Outcome::STOPPED;
    if (child.exit_code() < 0)
        return read_signal(child, memory_limited, message);
    if (child.exit_code() == common::EXIT_OUT_OF_MEMORY)
        return Outcome::MEMORY_OUT;
    if (child.exit_code() == START_FAILED) {
        // The loader maps the program and its libraries first: under a small
        // address-space limit the program never starts.
        if (memory_limited) {
            message = "the memory limit is too small to start the planner";
            return Outcome::MEMORY_OUT;
        }
        message = start_failure(child);
        return Outcome::ERROR;
    }
    // From here a child that exits with 0 but leaves no readable result is still a CRASH.
    if (!read_child_result(child, result, message))
        return Outcome::CRASH;
    namespace status = common::result_status;
    if (result.status == status::PLAN || result.status == status::SHORTEST_PLAN ||
        result.status == status::TRANSLATED) {
        if (plan_file.empty() || access(plan_file.c_str(), R_OK) == 0)
            return Outcome::PLAN;
        message = "internal error: the result tells of a plan, but no plan file was written";
        return Outcome::CRASH;
    }
    // Both statuses give the same outcome; search_exhausted tells them apart afterwards.
    if (result.status == status::NO_PLAN || result.status == status::GAVE_UP)
        return Outcome::NO_PLAN;
    // A limit that is not named falls through to ERROR. Program "p" with limit "64 atoms" gives
    // "p's limit: 64 atoms".
    if (result.status == status::LIMIT && !result.limit.empty()) {
        message = (result.program.empty() ? std::string("the planner") : result.program) + "'s limit: " + result.limit;
        return Outcome::NOT_FOR_INPUT;
    }
    message = result.message.empty() ? "ended with exit status " + std::to_string(child.exit_code()) : result.message;
    return Outcome::ERROR;
}

bool read_child_result(const Process& child, common::Result& result, std::string& error)
{
    if (common::read_result(child.result_path(), result, error))
        return true;
    // Wraps the reason rather than replacing it: "R" after exit status 2 becomes "internal error:
    // R after exit status 2".
    error = "internal error: " + error + " after exit status " + std::to_string(child.exit_code());
    return false;
}

bool search_exhausted(const common::Result& result) { return result.status == common::result_status::NO_PLAN; }

std::string proof_text(const common::Result& result)
{
    // A negative count means that the result has none, so 0 is still told as a count. The sampled
    // states win when both counts are set.
    if (result.sampled_states >= 0)
        return "no plan serves " + std::to_string(result.sampled_states) +
               " sampled initial state(s), each an initial state of the problem";
    if (result.belief_states >= 0)
        return "every belief state over the complete states met without a plan (" +
               std::to_string(result.belief_states) + " belief states)";
    return "the search met every belief state it can reach without a plan";
}

std::string end_message(const Process& child)
{
    common::Result result;
    std::string error;
    // A result that cannot be read is no error here: `error` is dropped, and the tests below
    // describe the end instead.
    if (!child.killed() && child.exit_code() >= 0 && read_child_result(child, result, error) &&
        !result.message.empty())
        return result.message;
    if (child.killed())
        return child.killed_for_time() ? "time-out" : "stopped";
    if (child.exit_code() < 0)
        return "ended by signal " + std::to_string(child.signal());
    if (child.exit_code() == common::EXIT_OUT_OF_MEMORY)
        return "out of memory";
    if (child.exit_code() == START_FAILED)
        return start_failure(child);
    return "exit status " + std::to_string(child.exit_code());
}

}  // namespace confplan
