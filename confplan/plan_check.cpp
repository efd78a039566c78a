#include "confplan/plan_check.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "common/plan_file.h"
#include "confplan/child.h"
#include "confplan/failure_explanation.h"
#include "confplan/plan_reader.h"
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
Status report(const Child& execution, const std::vector<PlanAction>& steps,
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

// The plan's actions, read and checked against the input: INPUT_ERROR for a
// line that is no action, PLAN_INVALID for an action the problem lacks.
Status read_checked_plan(const Options& options, const PlanningInput& input, std::vector<PlanAction>& steps,
                         RunRecord& record)
{
    std::string where;
    std::string error;
    if (!read_plan(options.validated_plan, steps, where, error)) {
        record.message = where + ": error: " + error;
        std::cerr << record.message << std::endl;
        return INPUT_ERROR;
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::string why = input.check_action(steps[k].words);
        if (why.empty())
            continue;
        record.message = "step " + std::to_string(k + 1) + ", " + steps[k].form + ": " + why;
        std::cout << "Plan invalid: " << record.message << " (" << options.validated_plan << ":"
                  << steps[k].line << ")." << std::endl;
        return PLAN_INVALID;
    }
    return SOLVED;
}

Status check_plan_file(const Options& options, const Programs& programs, const std::string& scratch,
                       const Log& log, const PlanningInput& input, RunRecord& record)
{
    // Derived predicates and non-deterministic effects: approxplan -c alone executes them.
    const bool derived = input.has_derived() || input.has_nondeterministic();
    std::vector<PlanAction> steps;
    if (const Status status = read_checked_plan(options, input, steps, record); status != SOLVED)
        return status;
    std::vector<std::string> forms;
    for (const PlanAction& step : steps)
        forms.push_back(step.form);
    // The verdict, with the reason of a failing plan.
    auto verdict = [&](const Child& execution, std::size_t executed) {
        const Status status = report(execution, steps, forms, executed, options.validated_plan, log, record);
        if (status == PLAN_INVALID)
            std::cout << explain_failure(input, steps) << std::flush;
        return status;
    };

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
                return verdict(execution, executed);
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
    return verdict(execution, executed);
}

}  // namespace confplan
