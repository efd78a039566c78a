/*
 * Gives a verdict on a finished plan by letting other programs execute it. The plan is read and
 * its actions are checked against the input before any child starts. The problem is then
 * translated if possible, and the checkers of the ladder are tried one after another until one
 * reaches a verdict or no further one is left. A single deadline, fixed before the translation,
 * covers all these children, and they work in the same scratch directory. The caller gets a
 * status, while the record keeps the plan or the reason.
 */
#include "confplan/plan_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>

#include "common/exit_status.h"
#include "common/plan_file.h"
#include "confplan/child.h"
#include "confplan/failure_explanation.h"
#include "confplan/ladder.h"
#include "confplan/outcome.h"
#include "confplan/plan_reader.h"
#include "confplan/translation.h"
#include "confplan/validator.h"

namespace confplan {

namespace {

// Runs a program to its end, ending it at the deadline or at a stop signal;
// null, with the error logged, when it cannot be started.
std::unique_ptr<Process> run_to_end(ProcessRunner& runner, const std::string& program,
                                    const std::vector<std::string>& args, const std::string& dir,
                                    const std::string& name, double deadline, std::size_t memory_mib,
                                    const Log& log)
{
    std::string error;
    std::unique_ptr<Process> child =
        runner.start(program, args, dir, name, Limits::until(deadline, runner.now(), memory_mib), error);
    if (!child) {
        log.error(error);
        return nullptr;
    }
    // A kill does not leave the loop: the child is returned only once reap has seen its end, so
    // callers can read its exit status and files. The flag given to kill separates an end at the
    // deadline (true) from a stop request (false), and report and translate later ask for it
    // through killed_for_time.
    while (!child->reap()) {
        if (runner.now() >= deadline)
            child->kill(true);
        if (stop_requested())
            child->kill(false);
        // Waits for at most a second, so that a stop request is noticed soon: with 40 s left it
        // waits 1.0, with 0.3 s left 0.3, and past the deadline 0 instead of a negative time.
        runner.wait(std::isfinite(deadline) ? std::clamp(deadline - runner.now(), 0.0, 1.0) : 1.0);
    }
    return child;
}

// The verdict of the execution on standard output, and the status it makes.
Status report(const Verdict& verdict, const Process& execution, const std::vector<PlanAction>& steps,
              const std::vector<std::string>& forms, const std::string& plan_path, const Log& log,
              RunRecord& record)
{
    // Steps count from 1 and the vector from 0, so step 3 takes its line from steps[2]. A verdict
    // whose step is 0 or beyond the plan gets no place in the file.
    const std::string where = verdict.step >= 1 && verdict.step <= steps.size()
                                  ? " (" + plan_path + ":" + std::to_string(steps[verdict.step - 1].line) + ")"
                                  : "";
    switch (verdict.kind) {
    case Verdict::VALID:
        std::cout << "Plan valid: " << forms.size() << (forms.size() == 1 ? " step" : " steps") << "; "
                  << verdict.describe(forms) << "." << std::endl;
        // Only a valid plan enters the record; the other verdicts leave a message there.
        record.plan = forms;
        return SOLVED;
    case Verdict::NOT_EXECUTABLE:
    case Verdict::NO_SUCH_ACTION:
    case Verdict::GOAL_MISSED:
        std::cout << "Plan invalid: " << verdict.describe(forms) << where << "." << std::endl;
        record.message = verdict.describe(forms);
        return PLAN_INVALID;
    // No verdict was reached, so nothing goes to standard output; the reason is logged below and
    // the status tells what kept the checker from its answer.
    case Verdict::FAILED: break;
    }
    record.message = verdict.describe(forms);
    log.error(record.message);
    // The kill for time is asked before the exit status. What is neither that nor out of memory, a
    // stopped checker included, ends as INTERNAL_ERROR.
    if (execution.killed_for_time())
        return OUT_OF_TIME;
    return execution.exit_code() == common::EXIT_OUT_OF_MEMORY ? OUT_OF_MEMORY : INTERNAL_ERROR;
}

// pddl2al's translation of the problem, read into `translation`; false when
// there is none (the reason logged).
bool translate(ProcessRunner& runner, const Programs& programs, const std::string& scratch, double deadline,
               const Options& options, const Log& log, Translation& translation, bool& timed_out)
{
    const std::unique_ptr<Process> translator =
        run_to_end(runner, programs.pddl2al,
                   {"--merge-complements", "--result", result_file("pddl2al"), scratch + "/problem.pddl"}, scratch,
                   "pddl2al", deadline, options.memory_limit, log);
    if (!translator)
        return false;
    // Set before any later return, because the caller must tell a time-out, which ends the check,
    // from a failed translation, which does not.
    timed_out = translator->killed_for_time();
    common::Result result;
    std::string message;
    // The empty plan file name tells read_outcome that a translation brings no plan file with it.
    const Outcome outcome = read_outcome(*translator, options.memory_limit > 0, "", message, result);
    // A good outcome is not enough: the translator's standard output must also parse. If it does
    // not, the problem counts as untranslated.
    if (outcome == Outcome::PLAN && translation.read(translator->stdout_path()))
        return true;
    // Silent after a time-out, since the caller logs that itself. Otherwise the last checker of
    // the ladder is named as the one to take over.
    if (!timed_out)
        log.info("no translation (" + end_message(*translator) + "); checking the plan " +
                 std::string(validation_ladder().back().name));
    return false;
}

// The plan's actions, read and checked against the input: INPUT_ERROR for a
// line that is no action, PLAN_INVALID for an action the problem lacks.
Status read_checked_plan(const Options& options, const PlanningInput& input, std::vector<PlanAction>& steps,
                         RunRecord& record)
{
    std::string where;
    std::string error;
    // A file that cannot be read as a plan is an error of the input and goes to standard error; an
    // action the problem lacks is a verdict on the plan and goes to standard output.
    if (!read_plan(options.validated_plan, steps, where, error)) {
        record.message = where + ": error: " + error;
        std::cerr << record.message << std::endl;
        return INPUT_ERROR;
    }
    // Stops at the first unknown action. The message counts steps from 1, so k = 0 is "step 1",
    // and adds the line of the plan file.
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

}  // namespace

Status check_plan_file(const Options& options, const Programs& programs, const std::string& scratch,
                       const Log& log, const PlanningInput& input, RunRecord& record, ProcessRunner& runner)
{
    // Non-deterministic effects: approxplan -c alone executes them.
    const bool nondeterministic = input.has_nondeterministic();
    std::vector<PlanAction> steps;
    if (const Status status = read_checked_plan(options, input, steps, record); status != SOLVED)
        return status;
    std::vector<std::string> forms;
    for (const PlanAction& step : steps)
        forms.push_back(step.form);

    // With no time limit the deadline is infinite, so the comparisons with the clock stay false
    // and need no case of their own.
    const double deadline =
        options.time_limit > 0 ? runner.now() + options.time_limit : std::numeric_limits<double>::infinity();
    Translation translation;
    bool timed_out = false;
    // For non-deterministic effects the && skips translate altogether; timed_out then keeps its
    // false, and the ladder is asked for a checker that needs no translation.
    const bool translated =
        !nondeterministic && translate(runner, programs, scratch, deadline, options, log, translation, timed_out);
    // The clock is asked as well: a translation that ended by itself just at the deadline leaves
    // no time for a check.
    if (timed_out || (options.time_limit > 0 && runner.now() >= deadline)) {
        record.message = "the time limit was reached while translating";
        log.error(record.message);
        return OUT_OF_TIME;
    }
    // A copy, because widen_for adapts the programs to this problem's number of fluents while the
    // caller's set is const.
    Programs checkers = programs;
    if (translated) {
        record.atoms = static_cast<long>(translation.fluent_count());
        record.actions = static_cast<long>(translation.action_count());
        checkers.widen_for(translation.fluent_count());
    }
    Ladder ladder;
    while (const Checker* checker = ladder.current(translated)) {
        // A checker of the translation reads what pddl2al printed in the scratch directory; the
        // others read the PDDL problem.
        const std::string read = checker->input == Input::TRANSLATION ? scratch + "/pddl2al.stdout"
                                                                      : scratch + "/problem.pddl";
        CheckRun check;
        if (!prepare_check(*checker, checkers, read, &translation, forms, scratch + "/validate.plan", check)) {
            log.error("cannot write " + scratch + "/validate.plan");
            return INTERNAL_ERROR;
        }
        // Added after prepare_check has filled the arguments, so that each checker reports through
        // the same result file name.
        check.args.insert(check.args.end(), {"--result", result_file("execute")});
        const std::unique_ptr<Process> execution = run_to_end(runner, check.program, check.args, scratch, "execute",
                                                              deadline, options.memory_limit, log);
        if (!execution)
            return INTERNAL_ERROR;
        const Verdict verdict = read_execution(*execution, check.executed, forms.size());
        // The ladder moves on before the verdict is judged, so that `next` is the checker that
        // would follow, or null after the last one.
        ladder.pass();
        const Checker* next = ladder.current(translated);
        // Only a checker that failed by itself hands over to the next. One that was killed met the
        // deadline or a stop request, and these hold for its successors too.
        if (verdict.kind != Verdict::FAILED || execution->killed() || !next) {
            const Status status = report(verdict, *execution, steps, forms, options.validated_plan, log, record);
            // With action costs, what the valid plan costs.
            std::uint64_t cost = 0;
            std::string undefined;
            // The cost is extra information: when plan_cost returns false no line is printed, and
            // the plan remains valid.
            if (status == SOLVED && input.costs().general() && input.costs().plan_cost(forms, cost, undefined))
                std::cout << "Plan cost: " << cost << " (general cost)." << std::endl;
            // The reason of a failing plan: a step, a condition and an initial state.
            if (status == PLAN_INVALID)
                std::cout << explain_failure(input, steps) << std::flush;
            return status;
        }
        log.info("the plan cannot be checked " + std::string(checker->name) + " (" +
                 end_message(*execution) + "); checking it " + std::string(next->name));
    }
    // Reached only when the ladder offers no checker at the start, since the last one tried
    // returns from inside the loop whatever its verdict.
    return INTERNAL_ERROR;
}

}  // namespace confplan
