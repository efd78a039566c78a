#include "confplan/plan_check.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "confplan/child.h"
#include "common/plan_file.h"
#include "confplan/translation.h"
#include "confplan/validator.h"

namespace confplan {

namespace {

// Waits for the child's end, ending it at the deadline.
void run_to_end(Child& child, double deadline)
{
    while (!child.reap()) {
        if (now() >= deadline)
            child.kill(true);
        wait_for_child(std::isfinite(deadline) ? std::clamp(deadline - now(), 0.0, 1.0) : 1.0);
        if (stop_requested())
            child.kill(false);
    }
}

// The verdict of the execution on standard output, and the status it makes.
Status report(const Child& execution, const std::vector<common::PlanStep>& steps,
              const std::vector<std::string>& forms, std::size_t executed, const std::string& plan_path,
              const Log& log, RunRecord& record)
{
    const Verdict verdict = read_execution(execution, executed, forms.size());
    const std::string where = verdict.step >= 1 && verdict.step <= steps.size()
                                  ? " (" + plan_path + ":" + std::to_string(steps[verdict.step - 1].line) + ")"
                                  : "";
    switch (verdict.kind) {
    case Verdict::VALID:
        std::cout << "Plan valid: " << forms.size() << (forms.size() == 1 ? " step" : " steps") << "; "
                  << verdict.describe(forms) << "." << std::endl;
        record.plan = forms;
        return SOLVED;
    case Verdict::NOT_EXECUTABLE:
    case Verdict::NO_SUCH_ACTION:
    case Verdict::GOAL_MISSED:
        std::cout << "Plan invalid: " << verdict.describe(forms) << where << "." << std::endl;
        record.message = verdict.describe(forms);
        return PLAN_INVALID;
    case Verdict::FAILED:
        break;
    }
    record.message = verdict.describe(forms);
    log.error(record.message);
    if (execution.killed_for_time())
        return OUT_OF_TIME;
    return execution.exit_code() == 3 ? OUT_OF_MEMORY : INTERNAL_ERROR;
}


}  // namespace

Status check_plan_file(const Options& options, const Programs& programs, const std::string& scratch,
                       const Log& log, bool derived, RunRecord& record)
{
    std::vector<common::PlanStep> steps;
    if (!common::read_plan_file(options.validated_plan, steps)) {
        record.message = options.validated_plan + ": cannot be read";
        log.error(record.message);
        return INPUT_ERROR;
    }
    std::vector<std::string> forms;
    for (const common::PlanStep& step : steps)
        forms.push_back(normal_form(step.text));

    const double deadline =
        options.time_limit > 0 ? now() + options.time_limit : std::numeric_limits<double>::infinity();
    const std::string problem = scratch + "/problem.pddl";
    std::string error;

    Child translator;
    if (!derived) {
        if (!translator.start(programs.pddl2al, {"--merge-complements", problem}, scratch, "pddl2al",
                              Limits::until(deadline, options.memory_limit), error)) {
            log.error(error);
            return INTERNAL_ERROR;
        }
        run_to_end(translator, deadline);
    }
    Translation translation;
    Child execution;
    std::size_t executed = forms.size();
    const std::string plan = scratch + "/validate.plan";
    if (!derived && translator.exit_code() == 0 && translation.read(translator.stdout_path())) {
        record.atoms = static_cast<long>(translation.fluent_count());
        record.actions = static_cast<long>(translation.action_count());
        executed = write_translated_plan(translation, forms, plan);
        // By parts first; the belief states when a condition needs too many cases.
        for (const bool by_parts : {true, false}) {
            std::vector<std::string> args = {translator.stdout_path(), "--execute-plan", plan, "--brief"};
            if (by_parts)
                args.push_back("--by-parts");
            execution = Child();
            if (!execution.start(programs.dnfplan, args, scratch, "execute",
                                 Limits::until(deadline, options.memory_limit), error)) {
                log.error(error);
                return INTERNAL_ERROR;
            }
            run_to_end(execution, deadline);
            if (execution.exit_code() == 0 || execution.killed())
                return report(execution, steps, forms, executed, options.validated_plan, log, record);
            log.info(std::string(by_parts ? "dnfplan could not check the plan by parts (" :
                                            "dnfplan could not execute the translation (") +
                     error_line(execution.stdout_path()) +
                     (by_parts ? "); executing the belief states" : "); executing with approxplan -c"));
        }
    } else if (translator.killed_for_time() || (options.time_limit > 0 && now() >= deadline)) {
        record.message = "the time limit was reached while translating";
        log.error(record.message);
        return OUT_OF_TIME;
    } else if (!derived) {
        log.info("no translation (" + error_line(translator.stderr_path()) + "); executing with approxplan -c");
    }
    // approxplan executes the plan from every complete initial state.
    executed = forms.size();
    common::write_plan_file(plan, forms);
    execution = Child();
    if (!execution.start(programs.approxplan, {problem, "-pc", "-c", "--nondeterministic", "--execute-plan", plan},
                         scratch, "execute", Limits::until(deadline, options.memory_limit), error)) {
        log.error(error);
        return INTERNAL_ERROR;
    }
    run_to_end(execution, deadline);
    return report(execution, steps, forms, executed, options.validated_plan, log, record);
}

}  // namespace confplan
