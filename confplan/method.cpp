#include "confplan/method.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace confplan {

namespace {

constexpr std::array<const char*, 7> METHOD_NAMES = {"exact",    "approx-ph",    "approx-pc", "exact-ff",
                                                     "approx-ph-ff", "approx-pc-ff", "tags"};

}  // namespace

const char* method_name(Method method) { return METHOD_NAMES[static_cast<std::size_t>(method)]; }

bool parse_method(const std::string& name, Method& method)
{
    for (std::size_t k = 0; k < METHOD_NAMES.size(); ++k) {
        if (name == METHOD_NAMES[k]) {
            method = static_cast<Method>(k);
            return true;
        }
    }
    return false;
}

int method_weight(Method method)
{
    switch (method) {
    case Method::EXACT:
    case Method::TAGS: return 2;
    case Method::APPROX_PH:
    case Method::EXACT_FF:
    case Method::APPROX_PH_FF: return 1;
    case Method::APPROX_PC:
    case Method::APPROX_PC_FF: return 0;
    }
    return 0;
}

bool uses_translation(Method method)
{
    return method == Method::EXACT || method == Method::EXACT_FF || method == Method::TAGS;
}

bool is_complete(Method method) { return method == Method::EXACT || method == Method::EXACT_FF; }

const char* search_option(Method method)
{
    switch (method) {
    case Method::EXACT_FF:
    case Method::APPROX_PH_FF:
    case Method::APPROX_PC_FF: return "ff";
    case Method::TAGS: return "tags";
    case Method::EXACT:
    case Method::APPROX_PH:
    case Method::APPROX_PC: return "";
    }
    return "";
}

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

bool Programs::find(std::string& missing)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path dir = self.parent_path();
    auto locate = [&](const char* name, std::string& path) {
        for (const std::filesystem::path& candidate : {dir / name, dir.parent_path() / name / name}) {
            if (access(candidate.c_str(), X_OK) == 0) {
                path = candidate.string();
                return true;
            }
        }
        missing = name;
        return false;
    };
    return !error && locate("approxplan", approxplan) && locate("dnfplan", dnfplan) && locate("pddl2al", pddl2al);
}

Outcome read_outcome(const Child& child, bool memory_limited, const std::string& plan_file, std::string& message)
{
    if (child.killed())
        return child.killed_for_time() ? Outcome::TIME_OUT : Outcome::STOPPED;
    if (child.exit_code() == 3)
        return Outcome::MEMORY_OUT;
    if (child.exit_code() < 0) {
        const int sig = child.signal();
        if (sig == SIGXCPU || sig == SIGKILL)
            return Outcome::TIME_OUT;
        if (memory_limited && (sig == SIGABRT || sig == SIGSEGV))
            return Outcome::MEMORY_OUT;
        message = "ended by signal " + std::to_string(sig);
        return Outcome::CRASH;
    }
    if (child.exit_code() != 0) {
        message = error_line(child.stderr_path());
        if (message.empty())
            message = error_line(child.stdout_path());
        if (child.exit_code() == 127 && message.empty())
            message = "could not be started";
        return Outcome::ERROR;
    }
    if (file_contains(child.stdout_path(), "No plan was found.") ||
        file_contains(child.stdout_path(), "The tag search ended without a plan"))
        return Outcome::NO_PLAN;
    if (!plan_file.empty() && access(plan_file.c_str(), R_OK) == 0)
        return Outcome::PLAN;
    message = error_line(child.stdout_path());
    return Outcome::ERROR;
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

bool file_contains(const std::string& path, const std::string& text)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace confplan
