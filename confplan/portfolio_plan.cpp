// The portfolio's stages after a search ends with a plan: the reduction, the
// validation on the ladder, and the plan taken as the run's (with --anytime:
// the restarts below its length).
#include "confplan/portfolio.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/exit_status.h"
#include "confplan/reduction.h"

namespace confplan {

namespace {

// The weights of the restarts of a method that takes one, in turn, after
// each plan it finds: the first restart searches with the highest, and the
// last one's stays. (A bounded search that ends without a plan has met all
// it could below the bound, which a lower weight would meet again.)
constexpr std::array<unsigned, 4> ANYTIME_WEIGHTS = {5, 3, 2, 1};

unsigned next_weight(unsigned weight)
{
    for (std::size_t k = 0; k + 1 < ANYTIME_WEIGHTS.size(); ++k)
        if (weight == ANYTIME_WEIGHTS[k])
            return ANYTIME_WEIGHTS[k + 1];
    return weight == 0 ? ANYTIME_WEIGHTS.front() : ANYTIME_WEIGHTS.back();
}

std::string found_text(std::size_t length, std::string_view method)
{
    return "plan of length " + std::to_string(length) + " from " + std::string(method);
}

}  // namespace

// A plan a search found. Where the translation can reduce it, the reducer
// runs first: it checks the plan before it removes anything, so that a plan
// with nothing to remove costs one run of a checker, as without reduction.
// A plan it shortened, and one it could not reduce, climb the ladder.
void Portfolio::check_plan(Run& run)
{
    if (m_options.reduce && !run.plan.empty() && reduction_obstacle().empty()) {
        start_reduction(run);
        return;
    }
    start_validation(run);
}

void Portfolio::start_validation(Run& run)
{
    const Checker* checker = run.ladder.current(translation_usable());
    if (checker && checker->input == Input::TRANSLATION && m_translation_state != TranslationState::READY) {
        if (m_translation_state == TranslationState::NONE)
            start_translation();
        if (m_translation_state == TranslationState::RUNNING) {
            run.stage = Stage::AWAITING_TRANSLATION;
            run.child_deadline = m_deadline;
            return;
        }
        checker = run.ladder.current(translation_usable());
    }
    run.stage = Stage::VALIDATING;
    const std::string path = run.dir + "/validate.plan";
    CheckRun check;
    if (!checker) {
        finish(run, Outcome::ERROR, "no checker can validate the plan");
        return;
    }
    const std::string& input = checker->input == Input::TRANSLATION ? m_translation : m_problem;
    if (!prepare_check(*checker, m_programs, input, &m_map, run.plan, path, check)) {
        finish(run, Outcome::ERROR, "cannot write " + path);
        return;
    }
    run.executed = check.executed;
    launch(run, check.program, check.args, "validate", m_deadline);
}

void Portfolio::validation_ended(Run& run)
{
    const Checker& checker = *run.ladder.current(translation_usable());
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
void Portfolio::validation_failed(Run& run, const Checker& checker, const Verdict& verdict)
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
        m_log.error("internal error: the plan of " + method + " fails validation: " + verdict.describe(run.plan));
        finish(run, Outcome::INVALID, verdict.describe(run.plan));
        return;
    case Verdict::VALID:
    case Verdict::FAILED: break;
    }
    if (!run.child->killed()) {
        run.ladder.pass();
        if (const Checker* next = run.ladder.current(translation_usable())) {
            m_log.info("the " + std::string(reduced ? "reduced " : "") + "plan of " + method + " cannot be checked " +
                       std::string(checker.name) + " (" + end_message(*run.child) +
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
    finish(run, outcome, "the plan could not be validated: " + verdict.message);
}

// The method's plan is valid: taken as it is, or reduced first.
void Portfolio::plan_validated(Run& run)
{
    const std::string found = found_text(run.plan.size(), run.method->name) + ", validated" + run.validated_by;
    if (!m_options.reduce) {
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
    if (const std::string obstacle = reduction_obstacle(); !obstacle.empty()) {
        accept(run, found + ", not reduced (" + obstacle + ")", false);
        return;
    }
    start_reduction(run);
}

// Why the translation cannot reduce plans; empty when it can.
std::string Portfolio::reduction_obstacle() const
{
    if (m_options.nondeterministic)
        return "the reduction needs the translation, which has no non-deterministic effects";
    if (m_translation_state != TranslationState::READY)
        return "the reduction needs the translation, and there is none";
    return "";
}

void Portfolio::start_reduction(Run& run)
{
    // Without --anytime and the improvement phase the first validated plan
    // is the run's: the other methods end, and the reduction gets their
    // cores. A plan the reducer checks first leaves them running, since it
    // may yet fail.
    if (!m_options.anytime && !m_options.improve && run.validated)
        stop_others(run);
    run.original = run.plan;
    const std::string path = run.dir + "/reduce.plan";
    std::remove((run.dir + "/" + REDUCED_PLAN).c_str());
    if (write_translated_plan(m_map, run.plan, path) != run.plan.size()) {
        keep_original(run, "cannot write " + path);
        return;
    }
    const double seconds = reduction_seconds(m_deadline - m_runner.now());
    // Beyond its seconds of removing, the reducer reads the translation and
    // checks the plan once.
    run.child_deadline = std::min(m_deadline, m_runner.now() + 2 * seconds + 1);
    std::string error;
    run.child = m_runner.start(m_programs.dnfplan, reduction_arguments(m_translation, path, seconds), run.dir,
                               REDUCER, limits(run.child_deadline), error);
    if (!run.child) {
        keep_original(run, error);
        return;
    }
    run.stage = Stage::REDUCING;
}

void Portfolio::reduction_ended(Run& run)
{
    run.peak_mib = std::max(run.peak_mib, run.child->peak_mib());
    const std::string path = run.dir + "/" + REDUCED_PLAN;
    std::string message;
    common::Result result;
    const Outcome outcome = read_outcome(*run.child, memory_limited(*run.child), path, message, result);
    if (outcome != Outcome::PLAN) {
        if (result.status == common::result_status::NOT_REDUCED)
            message = "no reduced plan was written";
        keep_original(run, "the reduction ended: " + std::string(outcome_name(outcome)) +
                               (message.empty() ? "" : ", " + message));
        return;
    }
    std::vector<std::string> reduced;
    if (!read_reduced_plan(m_map, path, reduced)) {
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
void Portfolio::keep_original(Run& run, const std::string& why)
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
void Portfolio::accept(Run& run, std::string line, bool reduced)
{
    ++run.plans;
    // A search that ignored its bound would only find the same plan again.
    const std::size_t found_length = run.original.empty() ? run.plan.size() : run.original.size();
    run.restart = run.bound == 0 || found_length < run.bound;
    finish(run, Outcome::PLAN);
    const bool first = m_best.empty();
    if (!first && !improving())
        return;  // ended in the same turn as the first one
    const std::size_t found = found_length;
    const std::string best = first ? "" : m_best.measure();
    std::string file;
    bool written = true;
    const bool taken = m_best.offer({std::string(run.method->name), run.plan, found, reduced}, file, written);
    ++m_offered;
    m_improved = m_improved || (taken && !first);
    if (!m_options.anytime && first) {
        m_first_plan = m_best.measure() + " from " + std::string(run.method->name);
        m_first_run = &run;
        if (!m_options.improve) {
            m_log.info(line);
            return;
        }
        begin_improvement(run, line);
    } else {
        if (!taken && m_best.by_cost())
            line += "; not cheaper than " + best;
        else if (!taken)
            line += "; not shorter than " + best.substr(best.find(' ') + 1);
        else
            line += (m_best.by_cost() ? "; the cheapest so far (" + m_best.measure() + ")" : "; the shortest so far") +
                    (file.empty() ? "" : written ? ", in " + file : "");
        m_log.info(line);
    }
    if (!written)
        m_log.error(file + ": the plan cannot be written");
    if (run.shortest && m_best.best_unless_shorter_than(found))
        proved_shortest(std::string(run.method->name) + " proved it a shortest plan");
    else
        restart_bounded();
}

// --anytime: no plan is shorter than the best one, so the run ends.
void Portfolio::proved_shortest(const std::string& why)
{
    m_shortest = true;
    m_log.info("the plan of " + m_best.measure() + " is a " + (m_best.by_cost() ? "cheapest" : "shortest") +
               " plan: " + why);
}

// --anytime: every method that takes a bound and has ended with a plan, or
// searches above the shortest plan's length, starts again below it.
//
// In the improvement phase the methods that ended start again on the free
// cores only, and none once the phase is over.
// The method of the first plan comes last, and starts again only when no
// method waits for a core (restart_when_free): the others may find a shorter
// plan sooner than its restarts.
void Portfolio::restart_bounded()
{
    if (m_best.empty() || !m_best.improvable() || m_best.bound() == 0 || m_runner.now() >= search_end())
        return;
    const bool waiting = m_improving && std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) {
        return r.stage == Stage::WAITING;
    });
    std::size_t free_cores = m_runs.size();  // with --anytime each ended method starts again on its own core
    std::vector<Run*> order;
    for (Run& r : m_runs)
        if (&r != m_first_run || !m_improving)
            order.push_back(&r);
    if (m_improving) {
        order.push_back(m_first_run);
        const auto busy = std::count_if(m_runs.begin(), m_runs.end(), [this](const Run& r) { return active(r); });
        free_cores = m_options.jobs - std::min<std::size_t>(m_options.jobs, static_cast<std::size_t>(busy));
    }
    const std::size_t bound = m_best.bound();
    for (Run* run : order) {
        Run& r = *run;
        if (!r.method->takes_bound || m_runner.now() >= r.deadline)
            continue;
        const bool yields = waiting && &r == m_first_run && r.plans == 1;
        const bool ended_with_plan = r.stage == Stage::DONE && r.restart && !yields && free_cores > 0;
        const bool searching_above = r.stage == Stage::SEARCHING && (r.bound == 0 || r.bound > bound);
        if (!ended_with_plan && !searching_above)
            continue;
        // Under the same bound the search finds its plan again, unless its
        // weight changes (by cost, a plan need not lower the bound).
        const bool reweighted = r.method->takes_weight && !r.optimal &&
                                (r.weight != ANYTIME_WEIGHTS.back() || r.method->takes_optimal);
        if (ended_with_plan && r.bound != 0 && bound >= r.bound && !reweighted)
            continue;
        end_child(r);
        if (ended_with_plan)
            --free_cores;
        r.restart = false;
        // After the lowest weight, a search that can prove its plan a shortest one.
        if (ended_with_plan && r.method->takes_optimal && r.weight == ANYTIME_WEIGHTS.back()) {
            r.weight = 0;
            r.optimal = true;
        } else if (ended_with_plan && r.method->takes_weight && !r.optimal) {
            r.weight = next_weight(r.weight);
        }
        search_again(r, bound);
    }
}

// Whether the portfolio looks for shorter plans after the first: with
// --anytime, or in the improvement phase.
bool Portfolio::improving() const { return m_options.anytime || m_improving; }

// When the searches end: at the time limit, or at the end of the improvement phase.
double Portfolio::search_end() const { return m_improving ? std::min(m_deadline, m_improve_end) : m_deadline; }

// Whether a plan found is still being validated or reduced.
bool Portfolio::plan_on_its_way() const
{
    return std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) {
        return r.stage == Stage::VALIDATING || r.stage == Stage::REDUCING || r.stage == Stage::AWAITING_TRANSLATION;
    });
}

// The first plan is taken: the improvement phase runs from when it was
// found, for a share of the time it took.
void Portfolio::begin_improvement(const Run& run, const std::string& line)
{
    // Nothing to improve with: every method has ended, and none can start again below the plan.
    const bool could = std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) {
        return r.stage != Stage::DONE || (r.restart && r.method->takes_bound);
    });
    if (!m_best.improvable() || !could) {
        m_log.info(line);
        return;
    }
    m_improving = true;
    const double seconds = improvement_seconds(run.found_at - m_start, m_deadline - run.found_at);
    m_improve_end = run.found_at + seconds;
    const double left = m_improve_end - m_runner.now();
    if (left > 0)
        m_log.info(line + "; looking for a shorter plan for " + seconds_text(left) + " s more");
    else
        m_log.info(line + "; the improvement phase of " + seconds_text(seconds) + " s after it was found is over");
}

// In the improvement phase, once no method waits for a core, the methods
// that ended with a plan start again below the best one on the free cores.
void Portfolio::restart_when_free()
{
    if (!m_improving || m_runner.now() >= m_improve_end)
        return;
    if (std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.stage == Stage::WAITING; }))
        return;
    restart_bounded();
}

// The end of the improvement phase: the searches end; plans found and on
// their way to validation are still waited for.
void Portfolio::end_improvement()
{
    for (Run& r : m_runs) {
        if (r.stage != Stage::SEARCHING && r.stage != Stage::TRANSLATING && r.stage != Stage::SUSPENDED)
            continue;
        end_child(r);
        finish(r, Outcome::STOPPED, "the improvement phase is over");
    }
}

// The improvement phase: which plan the run reports, and why.
void Portfolio::report_choice()
{
    const FoundPlan& best = m_best.best();
    const std::string chosen = "the plan of " + m_best.measure() + " from " + best.method;
    if (m_shortest)
        m_log.info("reported " + chosen + ", proven best");
    else if (m_offered == 1)
        m_log.info("reported " + chosen + ": no other plan was validated in the improvement phase");
    else if (!m_improved)
        m_log.info("reported " + chosen + ", the first: none of the " + std::to_string(m_offered - 1) +
                   " validated after it is " + (m_best.by_cost() ? "cheaper" : "shorter"));
    else
        m_log.info("reported " + chosen + ", the " + (m_best.by_cost() ? "cheapest" : "shortest") + " of " +
                   std::to_string(m_offered) + " validated plans (the first: " + m_first_plan + ")");
}

// --anytime: the run's search starts again below `bound`, with its weight or
// for a shortest plan.
void Portfolio::search_again(Run& run, std::size_t bound)
{
    m_log.info(std::string(run.method->name) + ": searching again for a plan shorter than " + std::to_string(bound) +
               (run.weight > 0 ? " with weight " + std::to_string(run.weight) : "") +
               (run.optimal ? ", for a shortest one" : ""));
    start_search(run);
}

// Ends every method but `run`, as the end of the run would.
void Portfolio::stop_others(const Run& run)
{
    for (Run& r : m_runs) {
        if (&r == &run || r.stage == Stage::WAITING || r.stage == Stage::DONE)
            continue;  // a suspended one is ended too
        end_child(r);
        finish(r, Outcome::STOPPED);
    }
}

// Ends the run's child, if one runs, and collects it with its peak memory.
void Portfolio::end_child(Run& run)
{
    if (!run.child || !run.child->running())
        return;
    run.child->kill(false);
    while (!run.child->reap())
        m_runner.wait(0.01);
    run.peak_mib = std::max(run.peak_mib, run.child->peak_mib());
}

}  // namespace confplan
