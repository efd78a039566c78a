#include "confplan/validator.h"

#include <fstream>

#include "common/exit_status.h"
#include "common/plan_file.h"

namespace confplan {

std::string Verdict::describe(const std::vector<std::string>& forms) const
{
    const std::string action = step >= 1 && step <= forms.size() ? forms[step - 1] : "";
    const std::string at = "step " + std::to_string(step) + ", " + action + ": ";
    switch (kind) {
    case VALID: return "the goal holds in every final state";
    case NOT_EXECUTABLE: return at + "not executable in some state";
    case GOAL_MISSED: return "the goal does not hold in every state after the last step";
    case NO_SUCH_ACTION: return at + "not an action of the problem (unknown name or objects, or never executable)";
    case FAILED: return "the plan could not be executed: " + message;
    }
    return "";
}

std::size_t write_translated_plan(const Translation& translation, const std::vector<std::string>& forms,
                                  const std::string& path)
{
    std::vector<std::string> identifiers;
    for (const std::string& form : forms) {
        std::string identifier = translation.identifier(form);
        if (identifier.empty())
            break;
        identifiers.push_back(std::move(identifier));
    }
    if (!common::write_plan_file(path, identifiers))
        return static_cast<std::size_t>(-1);
    return identifiers.size();
}

Verdict read_execution(const Process& execution, std::size_t executed, std::size_t length)
{
    Verdict verdict;
    if (execution.exit_code() == common::EXIT_INPUT_ERROR) {
        // approxplan names a step the ground problem lacks (never executable,
        // its binding filtered out) as "ERROR: FILE:LINE: unknown action NAME.";
        // the plan file has one step a line.
        std::ifstream err(execution.stderr_path());
        std::string line;
        while (std::getline(err, line)) {
            const std::size_t unknown = line.find(": unknown action ");
            const std::size_t colon = unknown == std::string::npos ? unknown : line.rfind(':', unknown - 1);
            if (!line.starts_with("ERROR: ") || colon == std::string::npos)
                continue;
            const std::string number = line.substr(colon + 1, unknown - colon - 1);
            if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
                continue;
            verdict.kind = Verdict::NO_SUCH_ACTION;
            verdict.step = static_cast<std::size_t>(std::stoul(number));
            return verdict;
        }
    }
    if (execution.exit_code() != 0) {
        verdict.message = execution.killed_for_time() ? "time-out"
                          : execution.exit_code() == common::EXIT_OUT_OF_MEMORY ? "out of memory"
                                                       : "the execution failed";
        return verdict;
    }
    std::ifstream out(execution.stdout_path());
    std::string line;
    std::size_t steps = 0;  // actions begun
    bool goal = false;      // the last belief state printed satisfies the goal
    while (std::getline(out, line)) {
        if (line.starts_with("-> Action: ")) {
            ++steps;
        } else if (line.starts_with("STOP: Action ")) {
            verdict.kind = Verdict::NOT_EXECUTABLE;
            verdict.step = steps;
            return verdict;
        } else if (line.starts_with("<")) {
            goal = line.ends_with(" (GOAL)");
        } else if (line == "Goal satisfied." || line == "Goal not satisfied.") {  // dnfplan --brief
            goal = line == "Goal satisfied.";
        } else if (line.starts_with("ERROR")) {
            verdict.message = line;
            return verdict;
        }
    }
    if (steps != executed) {
        verdict.message = "the execution ended after " + std::to_string(steps) + " of " + std::to_string(executed) +
                          " steps";
        return verdict;
    }
    if (executed < length) {
        verdict.kind = Verdict::NO_SUCH_ACTION;
        verdict.step = executed + 1;
    } else {
        verdict.kind = goal ? Verdict::VALID : Verdict::GOAL_MISSED;
    }
    return verdict;
}

}  // namespace confplan
