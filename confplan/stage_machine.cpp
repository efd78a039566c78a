#include "confplan/stage_machine.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "common/exit_status.h"
#include "common/literal.h"
#include "common/plan_file.h"
#include "confplan/child.h"
#include "confplan/reduction.h"

namespace confplan {

namespace {

std::string widened_text(std::size_t fluents)
{
    return "the problem has " + std::to_string(fluents) + " fluents, more than " +
           std::to_string(common::MAX_FLUENTS) + ": the methods run the planners' builds with 32-bit literals";
}

std::string found_text(std::size_t length, std::string_view method)
{
    return "plan of length " + std::to_string(length) + " from " + std::string(method);
}

}  // namespace

StageMachine::StageMachine(RunState& state, Schedule& schedule, AnytimePolicy& policy)
    : m_state(state), m_schedule(schedule), m_policy(policy)
{
}

void StageMachine::start_waiting()
{
    if (m_policy.too_late_to_start())
        return;  // what is left of the improvement phase is too short for a start
    const double remaining = m_policy.search_end() - m_state.runner.now();
    // In the improvement phase each method gets what is left of it.
    for (const Schedule::Turn& turn : m_schedule.turns(remaining, m_policy.in_phase())) {
        Run& run = *turn.run;
        if (run.stage == Stage::SUSPENDED) {
            m_schedule.resume(run);
            if (run.stage == Stage::SEARCHING)
                continue;
            // It waited for the translation, which may have ended meanwhile, or been
            // ended to free memory. While it runs, the run waits on (step() lets it run).
            if (m_state.translation_state == TranslationState::NONE)
                start_translation();
            if (m_state.translation_state == TranslationState::READY)
                start_search(run);
            else if (m_state.translation_state == TranslationState::FAILED)
                m_state.finish(run, m_state.translation_outcome, m_state.translation_message);
            continue;
        }
        if (remaining <= 0) {
            run.stage = Stage::DONE;  // the time ran out before its turn
            continue;
        }
        start(run, turn.share);
    }
}

void StageMachine::start(Run& run, double slice)
{
    run.started = m_state.runner.now();
    run.paused = 0;
    run.waits_again = false;
    run.deadline = run.started + slice;
    if (m_schedule.takes_turns()) {
        ++run.turns;
        run.slice_end = m_schedule.holds_core(run) ? std::numeric_limits<double>::infinity()
                                                   : run.started + m_schedule.slice(run);
    }
    // Its whole share, after it ran out of less: suspended processes are ended for it.
    if (run.whole_share)
        while (m_schedule.memory_for_start() < m_schedule.child_memory() && m_schedule.free_memory()) {
        }
    // A method that waits for a translation already under way starts no process.
    const bool starts_process = run.method->input == Input::PDDL ||
                                m_state.translation_state == TranslationState::NONE ||
                                m_state.translation_state == TranslationState::READY;
    m_state.log.info("started " + std::string(run.method->name) +
                     limits_text(slice, starts_process && m_schedule.takes_turns() ? m_schedule.memory_for_start()
                                                                                    : m_schedule.child_memory()));
    if (run.method->input == Input::PDDL) {
        start_search(run);
        return;
    }
    if (m_state.translation_state == TranslationState::NONE)
        start_translation();
    if (m_state.translation_state == TranslationState::READY) {
        start_search(run);
    } else if (m_state.translation_state == TranslationState::RUNNING) {
        run.stage = Stage::TRANSLATING;
        run.child_deadline = run.deadline;
    } else {
        m_state.finish(run, m_state.translation_outcome, m_state.translation_message);
    }
}

void StageMachine::start_search(Run& run)
{
    run.stage = Stage::SEARCHING;
    const Method& method = *run.method;
    if (m_policy.improving() && method.takes_bound && !m_policy.best().empty())
        run.bound = m_policy.best().bound();
    std::vector<std::string> args = {method.input == Input::TRANSLATION ? m_state.translation : m_state.problem};
    for (std::string_view argument : method.arguments)
        args.emplace_back(argument);
    args.insert(args.end(), {"--plan-file", "plan", "--result-status"});
    if (run.bound > 0)
        args.insert(args.end(), {"--bound", std::to_string(run.bound)});
    if (run.weight > 0)
        args.insert(args.end(), {"--weight", std::to_string(run.weight)});
    // The landmark-cut estimate proves more shortest lengths than the max
    // value in the same time (bench/shortest).
    if (run.optimal)
        args.insert(args.end(), {"--optimal", "--estimate", "lm-cut"});
    run.wide = m_state.programs.wide;
    // The translation of non-deterministic effects holds outcome laws. Else
    // the first search of the translation also bounds every plan from below,
    // which decides how long the improvement phase looks for a shorter one.
    if (m_state.options.nondeterministic && method.input == Input::TRANSLATION)
        args.emplace_back("--nondeterministic");
    else if (m_state.options.improve && !m_state.options.anytime && method.program == Program::DNFPLAN &&
             method.input == Input::TRANSLATION && m_policy.best().empty())
        args.insert(args.end(), {"--lower-bound", std::to_string(LOWER_BOUND_STATES)});
    launch(run, m_state.programs.path(method.program), args, program_name(method.program),
           std::min(run.deadline, m_policy.search_end()));
}

bool StageMachine::launch(Run& run, const std::string& program, const std::vector<std::string>& args,
                          const char* name, double deadline)
{
    run.child_deadline = deadline;
    std::string error;
    std::vector<std::string> words = args;
    words.insert(words.end(), {"--result", result_file(name)});
    run.child = m_state.runner.start(program, words, run.dir, name, m_schedule.limits(deadline), error);
    if (!run.child) {
        m_state.finish(run, Outcome::ERROR, error);
        return false;
    }
    return true;
}

void StageMachine::start_translation()
{
    std::string error;
    std::vector<std::string> args = {"--merge-complements", "--result", result_file("pddl2al"), m_state.problem};
    if (m_state.options.nondeterministic)
        args.insert(args.begin(), "--nondeterministic");
    m_state.translator = m_state.runner.start(m_state.programs.pddl2al, args, m_state.scratch + "/translate",
                                              "pddl2al", m_schedule.limits(m_state.deadline), error);
    if (!m_state.translator) {
        m_state.translation_state = TranslationState::FAILED;
        m_state.translation_outcome = Outcome::ERROR;
        m_state.translation_message = "pddl2al: " + error;
        return;
    }
    m_state.translation_state = TranslationState::RUNNING;
}

bool StageMachine::reap()
{
    bool ended = false;
    if (m_state.translation_state == TranslationState::RUNNING && m_state.translator->reap()) {
        translation_ended();
        ended = true;
    }
    for (Run& r : m_state.runs) {
        const Stage stage = r.stage;
        if ((stage != Stage::SEARCHING && stage != Stage::VALIDATING && stage != Stage::REDUCING) || !r.child->reap())
            continue;
        ended = true;
        if (stage == Stage::SEARCHING)
            search_ended(r);
        else if (stage == Stage::VALIDATING)
            validation_ended(r);
        else
            reduction_ended(r);
    }
    return ended;
}

void StageMachine::translation_ended()
{
    const Process& translator = *m_state.translator;
    const double seconds = translator.ended_at() - translator.started();
    common::Result result;
    std::string message;
    const Outcome outcome = read_outcome(translator, m_state.memory_limited(translator), "", message, result);
    if (outcome == Outcome::PLAN && m_state.map.read(m_state.translation)) {
        m_state.translation_state = TranslationState::READY;
        m_state.record.atoms = static_cast<long>(m_state.map.fluent_count());
        m_state.record.actions = static_cast<long>(m_state.map.action_count());
        m_state.log.info("translated: " + std::to_string(m_state.map.fluent_count()) + " ground atoms, " +
                         std::to_string(m_state.map.action_count()) + " ground actions (" + seconds_text(seconds) +
                         " s, " + mib_text(translator.peak_mib()) + ")");
        if (m_state.programs.widen_for(m_state.map.fluent_count()))
            m_state.log.info(widened_text(m_state.map.fluent_count()));
    } else if (outcome == Outcome::NO_PLAN) {
        // A goal that holds in no state: no method has anything to search.
        m_state.translation_state = TranslationState::FAILED;
        m_state.translation_outcome = Outcome::UNSOLVABLE;
        m_state.translation_message = "pddl2al: the goal holds in no state a plan can reach";
        m_state.log.info("translated after " + seconds_text(seconds) +
                         " s: the goal holds in no state a plan can reach, so no plan exists");
    } else {
        m_state.translation_state = TranslationState::FAILED;
        m_state.translation_outcome = outcome;
        m_state.translation_message = message;
        if (m_state.translation_outcome == Outcome::PLAN) {
            m_state.translation_outcome = Outcome::ERROR;  // a translation that cannot be read
            m_state.translation_message = "the translation cannot be read";
        }
        m_state.translation_message = "pddl2al: " + (m_state.translation_message.empty()
                                                         ? std::string(outcome_name(m_state.translation_outcome))
                                                         : m_state.translation_message);
        m_state.log.info("translation failed after " + seconds_text(seconds) + " s: " +
                         m_state.translation_message);
    }
    for (Run& r : m_state.runs) {
        if (r.stage == Stage::TRANSLATING) {
            r.peak_mib = std::max(r.peak_mib, translator.peak_mib());
            if (m_state.translation_state == TranslationState::READY)
                start_search(r);
            else
                m_state.finish(r, m_state.translation_outcome, m_state.translation_message);
        } else if (r.stage == Stage::AWAITING_TRANSLATION) {
            start_validation(r);
        }
    }
}

void StageMachine::search_ended(Run& run)
{
    run.peak_mib = std::max(run.peak_mib, run.child->peak_mib());
    std::string message;
    common::Result result;
    Outcome outcome =
        read_outcome(*run.child, m_state.memory_limited(*run.child), run.dir + "/plan", message, result);
    // A complete search of the translation prunes nothing but belief states
    // already seen. An approximation's search proves only where approxplan
    // --prove says so: where it met complete states only, on which the
    // approximation is exact.
    if (outcome == Outcome::NO_PLAN && (run.method->complete || result.belief_states >= 0) && run.bound == 0 &&
        search_exhausted(result))
        outcome = Outcome::UNSOLVABLE;
    if (outcome == Outcome::UNSOLVABLE)
        message = proof_text(result);
    // More fluents than its literals number: the wide build of its planner
    // searches again, in what is left of its share.
    if (outcome == Outcome::NOT_FOR_INPUT && result.fluents > 0 && !run.wide) {
        if (m_state.programs.widen_for(static_cast<std::size_t>(result.fluents)))
            m_state.log.info(widened_text(static_cast<std::size_t>(result.fluents)));
        if (m_state.programs.wide) {
            m_state.log.info(std::string(run.method->name) + " starts again in the wide build of " +
                             program_name(run.method->program));
            start_search(run);
            return;
        }
    }
    // An optimal search exhausted below the shortest plan's length proves it shortest.
    const BestPlan& best = m_policy.best();
    if (outcome == Outcome::NO_PLAN && run.optimal && !best.empty() && best.best_unless_shorter_than(run.bound) &&
        search_exhausted(result))
        m_policy.proved_shortest(std::string(run.method->name) + " found no plan of fewer actions");
    run.shortest = outcome == Outcome::PLAN && run.optimal && result.status == common::result_status::SHORTEST_PLAN;
    const auto bound = result.statistics.find("lower_bound");
    if (outcome == Outcome::PLAN && bound != result.statistics.end())
        run.lower_bound = static_cast<std::size_t>(std::max(0.0, bound->second));
    // A weighted search below the bound proves nothing; an optimal one may.
    if (outcome == Outcome::NO_PLAN && run.bound > 0 && run.method->takes_optimal && !run.optimal &&
        !m_policy.shortest() && m_state.runner.now() < std::min(run.deadline, m_policy.search_end())) {
        run.optimal = true;
        run.weight = 0;
        m_policy.search_again(run, run.bound);
        return;
    }
    // Out of a limit that the suspended methods had cut below its share:
    // it starts again at its next turn, with its whole share.
    if (outcome == Outcome::MEMORY_OUT && m_schedule.takes_turns() && !run.whole_share &&
        m_state.options.memory_limit > 0 && run.child->memory_limit() < m_schedule.child_memory()) {
        m_state.log.info(std::string(run.method->name) + " ran out of its memory limit of " +
                         std::to_string(run.child->memory_limit()) +
                         " MiB, cut by what suspended methods hold; it starts again at its next turn with its share");
        run.whole_share = true;
        run.waits_again = true;
        run.stage = Stage::WAITING;
        run.suspended_at = m_state.runner.now();
        m_schedule.requeue(run);
        return;
    }
    if (outcome != Outcome::PLAN) {
        m_state.finish(run, outcome, message);
        return;
    }
    if (!read_plan(run))
        return;
    run.found_at = m_state.runner.now();
    m_state.log.info(std::string(run.method->name) + " found a plan of length " + std::to_string(run.plan.size()) +
                     " after " + seconds_text(m_state.running_seconds(run)) + " s; validating it");
    run.ladder = Ladder();
    run.original.clear();
    run.validated = false;
    run.not_reduced.clear();
    check_plan(run);
}

// The PDDL forms of the plan the search wrote; false, with the run
// finished, when it names an action the translation lacks.
bool StageMachine::read_plan(Run& run)
{
    std::vector<common::PlanStep> steps;
    common::read_plan_file(run.dir + "/plan", steps);
    run.plan.clear();
    for (const common::PlanStep& step : steps) {
        std::string form =
            run.method->input == Input::TRANSLATION ? m_state.map.form(step.text) : normal_form(step.text);
        if (form.empty()) {
            m_state.finish(run, Outcome::CRASH, "the plan names " + step.text + ", which the translation lacks");
            return false;
        }
        run.plan.push_back(std::move(form));
    }
    return true;
}

// A plan a search found. Where the translation can reduce it, the reducer
// runs first: it checks the plan before it removes anything, so that a plan
// with nothing to remove costs one run of a checker, as without reduction.
// A plan it shortened, and one it could not reduce, climb the ladder.
void StageMachine::check_plan(Run& run)
{
    if (m_state.options.reduce && !run.plan.empty() && m_state.reduction_obstacle().empty()) {
        start_reduction(run);
        return;
    }
    start_validation(run);
}

void StageMachine::start_validation(Run& run)
{
    const Checker* checker = run.ladder.current(m_state.translation_usable());
    if (checker && checker->input == Input::TRANSLATION && m_state.translation_state != TranslationState::READY) {
        if (m_state.translation_state == TranslationState::NONE)
            start_translation();
        if (m_state.translation_state == TranslationState::RUNNING) {
            run.stage = Stage::AWAITING_TRANSLATION;
            run.child_deadline = m_state.deadline;
            return;
        }
        checker = run.ladder.current(m_state.translation_usable());
    }
    run.stage = Stage::VALIDATING;
    const std::string path = run.dir + "/validate.plan";
    CheckRun check;
    if (!checker) {
        m_state.finish(run, Outcome::ERROR, "no checker can validate the plan");
        return;
    }
    const std::string& input = checker->input == Input::TRANSLATION ? m_state.translation : m_state.problem;
    if (!prepare_check(*checker, m_state.programs, input, &m_state.map, run.plan, path, check)) {
        m_state.finish(run, Outcome::ERROR, "cannot write " + path);
        return;
    }
    run.executed = check.executed;
    launch(run, check.program, check.args, "validate", m_state.deadline);
}

void StageMachine::validation_ended(Run& run)
{
    const Checker& checker = *run.ladder.current(m_state.translation_usable());
    const Verdict verdict = read_execution(*run.child, run.executed, run.plan.size());
    if (verdict.kind != Verdict::VALID) {
        validation_failed(run, checker, verdict);
        return;
    }
    std::string by;  // the checker is named when it is not the translation's
    if (checker.input == Input::PDDL)
        by.append(" ").append(checker.name);
    if (run.original.empty()) {
        run.validated = true;
        run.validated_by = by;
        plan_validated(run);
    } else {
        accept(run, found_text(run.original.size(), run.method->name) + ", reduced to " +
                        std::to_string(run.plan.size()) + ", validated" + by, true);
    }
}

// A plan the checker found invalid, or could not decide on. A reduced plan
// that fails gives way to the plan validated before it.
void StageMachine::validation_failed(Run& run, const Checker& checker, const Verdict& verdict)
{
    const std::string method(run.method->name);
    const bool reduced = !run.original.empty();
    switch (verdict.kind) {
    case Verdict::NOT_EXECUTABLE:
    case Verdict::GOAL_MISSED:
    case Verdict::NO_SUCH_ACTION:
        if (reduced) {
            keep_original(run, "the reduced plan fails validation: " + verdict.describe(run.plan));
            return;
        }
        m_state.log.error("internal error: the plan of " + method +
                          " fails validation: " + verdict.describe(run.plan));
        m_state.finish(run, Outcome::INVALID, verdict.describe(run.plan));
        return;
    case Verdict::VALID:
    case Verdict::FAILED: break;
    }
    if (!run.child->killed()) {
        run.ladder.pass();
        if (const Checker* next = run.ladder.current(m_state.translation_usable())) {
            m_state.log.info("the " + std::string(reduced ? "reduced " : "") + "plan of " + method +
                             " cannot be checked " + std::string(checker.name) + " (" + end_message(*run.child) +
                             "); checking it " + std::string(next->name));
            start_validation(run);
            return;
        }
    }
    if (reduced) {
        keep_original(run, "the reduced plan could not be validated: " + verdict.message);
        return;
    }
    const Outcome outcome = run.child->killed_for_time()                                 ? Outcome::TIME_OUT
                            : run.child->exit_code() == common::EXIT_OUT_OF_MEMORY ? Outcome::MEMORY_OUT
                                                                                         : Outcome::ERROR;
    m_state.finish(run, outcome, "the plan could not be validated: " + verdict.message);
}

// The method's plan is valid: taken as it is, or reduced first.
void StageMachine::plan_validated(Run& run)
{
    const std::string found = found_text(run.plan.size(), run.method->name) + ", validated" + run.validated_by;
    if (!m_state.options.reduce) {
        accept(run, found, false);
        return;
    }
    if (!run.not_reduced.empty()) {
        accept(run, found + ", not reduced (" + run.not_reduced + ")", false);
        return;
    }
    if (run.plan.empty()) {
        accept(run, found + ", nothing to remove", true);
        return;
    }
    if (const std::string obstacle = m_state.reduction_obstacle(); !obstacle.empty()) {
        accept(run, found + ", not reduced (" + obstacle + ")", false);
        return;
    }
    start_reduction(run);
}

void StageMachine::start_reduction(Run& run)
{
    // Without --anytime and the improvement phase the first validated plan
    // is the run's: the other methods end, and the reduction gets their
    // cores. A plan the reducer checks first leaves them running, since it
    // may yet fail.
    if (!m_state.options.anytime && !m_state.options.improve && run.validated)
        m_state.stop_others(run);
    run.original = run.plan;
    const std::string path = run.dir + "/reduce.plan";
    std::remove((run.dir + "/" + REDUCED_PLAN).c_str());
    if (write_translated_plan(m_state.map, run.plan, path) != run.plan.size()) {
        keep_original(run, "cannot write " + path);
        return;
    }
    const double seconds = reduction_seconds(m_state.deadline - m_state.runner.now());
    // Beyond its seconds of removing, the reducer reads the translation and
    // checks the plan once.
    run.child_deadline = std::min(m_state.deadline, m_state.runner.now() + 2 * seconds + 1);
    std::string error;
    run.child = m_state.runner.start(m_state.programs.path(Program::DNFPLAN),
                                     reduction_arguments(m_state.translation, path, seconds), run.dir, REDUCER,
                                     m_schedule.limits(run.child_deadline), error);
    if (!run.child) {
        keep_original(run, error);
        return;
    }
    run.stage = Stage::REDUCING;
}

void StageMachine::reduction_ended(Run& run)
{
    run.peak_mib = std::max(run.peak_mib, run.child->peak_mib());
    const std::string path = run.dir + "/" + REDUCED_PLAN;
    std::string message;
    common::Result result;
    const Outcome outcome = read_outcome(*run.child, m_state.memory_limited(*run.child), path, message, result);
    if (outcome != Outcome::PLAN) {
        if (result.status == common::result_status::NOT_REDUCED)
            message = "no reduced plan was written";
        keep_original(run, "the reduction ended: " + std::string(outcome_name(outcome)) +
                               (message.empty() ? "" : ", " + message));
        return;
    }
    std::vector<std::string> reduced;
    if (!read_reduced_plan(m_state.map, path, reduced)) {
        keep_original(run, "the reduced plan cannot be read");
        return;
    }
    if (reduced.size() >= run.original.size()) {
        run.plan = run.original;
        accept(run, found_text(run.plan.size(), run.method->name) + ", validated" + run.validated_by +
                        ", nothing to remove", true);
        return;
    }
    run.plan = std::move(reduced);
    if (reduced_plan_checked(result)) {
        accept(run, found_text(run.original.size(), run.method->name) + ", reduced to " +
                        std::to_string(run.plan.size()) + ", validated" + run.validated_by, true);
        return;
    }
    run.ladder = Ladder();
    start_validation(run);
}

// The reduction did not give a validated plan: the plan validated before it stands.
void StageMachine::keep_original(Run& run, const std::string& why)
{
    run.plan = run.original;
    if (!run.validated) {
        // Only the reducer has checked it: the ladder decides now.
        run.original.clear();
        run.not_reduced = why;
        run.ladder = Ladder();
        start_validation(run);
        return;
    }
    accept(run, found_text(run.plan.size(), run.method->name) + ", validated" + run.validated_by +
                    ", not reduced (" + why + ")", false);
}

// The run's plan is valid and final: offered as the run's plan.
void StageMachine::accept(Run& run, std::string line, bool reduced)
{
    ++run.plans;
    // A search that ignored its bound would only find the same plan again.
    const std::size_t found_length = run.original.empty() ? run.plan.size() : run.original.size();
    run.restart = run.bound == 0 || found_length < run.bound;
    m_state.finish(run, Outcome::PLAN);
    m_policy.offer(run, std::move(line), reduced, found_length);
}

}  // namespace confplan
