/*
 * Writes the part of a plan that the translation can express to a file, and turns the result of
 * executing it into a verdict on the whole plan. The prefix length that write_translated_plan
 * returns is what read_execution takes as `executed`, beside the full length of the plan. A
 * verdict starts as FAILED and changes kind only where the result supports another one.
 */
#include "confplan/validator.h"

#include "common/exit_status.h"
#include "common/plan_file.h"
#include "common/result_file.h"
#include "confplan/outcome.h"

namespace confplan {

std::string Verdict::describe(const std::vector<std::string>& forms) const
{
    // Step 0, the default, or a step past the end of forms gives an empty name instead of indexing
    // out of range.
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
        // Stopping here, not skipping, keeps identifier i at plan step i: if the third of five
        // forms is undeclared, two are written and 2 is returned.
        if (identifier.empty())
            break;
        identifiers.push_back(std::move(identifier));
    }
    // A failed write returns the largest size_t, since 0 is a valid prefix length.
    if (!common::write_plan_file(path, identifiers))
        return static_cast<std::size_t>(-1);
    return identifiers.size();
}

Verdict read_execution(const Process& execution, std::size_t executed, std::size_t length)
{
    namespace status = common::result_status;
    Verdict verdict;
    common::Result result;
    const bool read = !execution.killed() && execution.exit_code() >= 0 &&
                      read_child_result(execution, result, verdict.message);
    // A step the ground problem lacks (never executable, its binding
    // filtered out) ends approxplan's reading of the plan file, which has
    // one step a line.
    if (read && result.status == status::UNKNOWN_ACTION && result.line >= 1) {
        verdict.kind = Verdict::NO_SUCH_ACTION;
        verdict.step = static_cast<std::size_t>(result.line);
        return verdict;
    }
    // An unknown action has already returned above, whatever the exit code; any other result
    // counts only after exit code 0.
    if (execution.killed() || execution.exit_code() != 0) {
        verdict.message = execution.killed_for_time() ? "time-out"
                          : execution.exit_code() == common::EXIT_OUT_OF_MEMORY ? "out of memory"
                                                       : "the execution failed";
        return verdict;
    }
    if (!read)
        return verdict;  // FAILED, with the internal error
    // Without a step from 1, this status falls through to the next test and ends as FAILED.
    if (result.status == status::NOT_EXECUTABLE && result.step >= 1) {
        verdict.kind = Verdict::NOT_EXECUTABLE;
        verdict.step = static_cast<std::size_t>(result.step);
        return verdict;
    }
    if (result.status != status::VALID && result.status != status::GOAL_MISSED) {
        verdict.message = result.status == status::ERROR && !result.message.empty()
                              ? result.message
                              : "internal error: an execution that ends as \"" + result.status + "\"";
        return verdict;
    }
    const std::size_t steps = result.executed >= 0 ? static_cast<std::size_t>(result.executed) : 0;
    if (steps != executed) {
        verdict.message = "the execution ended after " + std::to_string(steps) + " of " + std::to_string(executed) +
                          " steps";
        return verdict;
    }
    // The goal was tested only after the prefix, so its outcome is ignored here: with executed 2
    // and length 5, step 3 is reported.
    if (executed < length) {
        verdict.kind = Verdict::NO_SUCH_ACTION;
        verdict.step = executed + 1;
    } else {
        verdict.kind = result.status == status::VALID ? Verdict::VALID : Verdict::GOAL_MISSED;
    }
    return verdict;
}

}  // namespace confplan
