#include "confplan/portfolio.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/exit_status.h"
#include "common/plan_file.h"
#include "confplan/child.h"
#include "confplan/validator.h"

namespace confplan {

Portfolio::Portfolio(const PortfolioOptions& options, const Programs& programs, const std::string& scratch,
                     const Log& log, RunRecord& record, ProcessRunner& runner)
    : m_options(options), m_programs(programs), m_scratch(scratch), m_problem(scratch + "/problem.pddl"),
      m_translation(scratch + "/translate/pddl2al.stdout"), m_log(log), m_record(record), m_runner(runner),
      m_best(options.anytime ? options.plan_file : "", options.costs)
{
    m_runs.resize(m_options.methods.size());
    for (std::size_t k = 0; k < m_runs.size(); ++k) {
        m_runs[k].method = m_options.methods[k];
        m_runs[k].queued = k;
        m_runs[k].dir = m_scratch + "/" + std::string(m_runs[k].method->name);
        mkdir(m_runs[k].dir.c_str(), 0700);
    }
    mkdir((m_scratch + "/translate").c_str(), 0700);
}

Status Portfolio::run()
{
    m_start = m_runner.now();
    if (m_options.time_limit > 0)
        m_deadline = m_start + m_options.time_limit;
    m_next_progress = m_start + PROGRESS_INTERVAL;
    // The translation cannot express non-deterministic effects: its methods
    // end at once and take no core.
    for (Run& run : m_runs) {
        if (m_options.nondeterministic && run.method->input == Input::TRANSLATION) {
            run.started = m_start;
            finish(run, Outcome::NOT_FOR_INPUT, "the action language has no non-deterministic effects");
        }
    }
    while (searching_on() && !stop_requested() && step()) {
    }
    if (m_improving && !m_best.empty())
        report_choice();
    abandon();
    fill_record();
    if (status() == UNSUPPORTED)
        m_log.error(m_record.message);
    return status();
}

// Until the first plan; with --anytime until no shorter plan can be; in
// the improvement phase until its end, and then while a plan found is still
// on its way.
bool Portfolio::searching_on() const
{
    if (m_best.empty())
        return true;
    if (!m_best.improvable() || m_shortest)
        return false;
    if (m_options.anytime)
        return true;
    return m_improving && (m_runner.now() < m_improve_end || plan_on_its_way());
}

// One turn of the run: start what may start, wait for an end or a deadline,
// take the ends. False when the run is over.
bool Portfolio::step()
{
    // An exhausted complete search leaves nothing for the others to find.
    if (std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.outcome == Outcome::UNSOLVABLE; }))
        return false;
    if (m_improving && m_runner.now() >= m_improve_end)
        end_improvement();
    start_waiting();
    restart_when_free();
    if (std::all_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.stage == Stage::DONE; }))
        return false;
    // The translation runs while a method that has a core waits for it.
    if (takes_turns() && m_translation_state == TranslationState::RUNNING) {
        if (!translator_needed())
            suspend_translator();
        else if (m_translator->suspended())
            resume_translator();
    }
    // A method can end as it starts (its translation failed before): then
    // the next one starts at once rather than after a wait.
    if (std::none_of(m_runs.begin(), m_runs.end(), [this](const Run& r) { return active(r); }))
        return true;
    // A child that ended while a child was being stopped above had its
    // SIGCHLD taken by that wait: its end is taken now, not after a sleep.
    if (reap())
        return true;
    double wake = std::min(m_next_progress, m_deadline);
    if (m_improving && m_runner.now() < m_improve_end)
        wake = std::min(wake, m_improve_end);
    for (const Run& r : m_runs)
        if (r.stage == Stage::SEARCHING || r.stage == Stage::VALIDATING || r.stage == Stage::REDUCING ||
            r.stage == Stage::TRANSLATING)
            wake = std::min(wake, r.child_deadline);
    for (const Run& r : m_runs)
        if (r.stage == Stage::SEARCHING || r.stage == Stage::TRANSLATING)
            wake = std::min(wake, r.slice_end);
    m_runner.wait(std::clamp(wake - m_runner.now(), 0.0, PROGRESS_INTERVAL));
    reap();
    enforce_deadlines();
    take_turns();
    report_progress();
    return true;
}

void Portfolio::fill_record()
{
    for (const Run& r : m_runs)
        m_record.methods.push_back({std::string(r.method->name), r.outcome,
                                    r.stage == Stage::WAITING ? 0.0 : r.seconds, r.peak_mib, r.message});
    // The proof behind status 11.
    const auto proof = std::find_if(m_runs.begin(), m_runs.end(),
                                    [](const Run& r) { return r.outcome == Outcome::UNSOLVABLE; });
    if (m_best.empty() && proof != m_runs.end())
        m_record.message = std::string(proof->method->name) + ": " + proof->message;
    if (status() == UNSUPPORTED)
        m_record.message = "no method takes this input: " + reasons_not_for_input();
    if (!m_best.empty()) {
        const FoundPlan& best = m_best.best();
        m_record.plan = best.plan;
        m_record.plan_method = best.method;
        m_record.original_length = best.original_length;
        m_record.reduced = best.reduced;
        m_record.shortest = m_shortest && !m_best.by_cost();
        m_record.cheapest = m_shortest;
        m_record.cost = best.cost;
        m_record.cost_line = m_best.cost_line();
    }
}

void Portfolio::abandon()
{
    std::vector<Run*> stopped;
    for (Run& r : m_runs) {
        // A run that waits again, ended to free memory, was stopped too.
        if (r.stage == Stage::DONE || (r.stage == Stage::WAITING && !r.waits_again))
            continue;
        if (r.child)
            r.child->kill(false);
        stopped.push_back(&r);
    }
    if (m_translator)
        m_translator->kill(false);
    // Collect the ended children, so that none is left behind as a zombie.
    for (Run& r : m_runs) {
        while (r.child && !r.child->reap())
            m_runner.wait(0.01);
        if (r.child)
            r.peak_mib = std::max(r.peak_mib, r.child->peak_mib());
    }
    while (m_translator && !m_translator->reap())
        m_runner.wait(0.01);
    for (Run* r : stopped)
        finish(*r, Outcome::STOPPED);
}

void Portfolio::start_waiting()
{
    if (m_improving && m_runner.now() + IMPROVE_LEAST_START_SECONDS >= m_improve_end)
        return;  // what is left of the improvement phase is too short for a start
    const auto active_count = std::count_if(m_runs.begin(), m_runs.end(), [this](const Run& r) { return active(r); });
    const std::size_t free = m_options.jobs > static_cast<unsigned>(active_count)
                                 ? m_options.jobs - static_cast<unsigned>(active_count)
                                 : 0;
    // The runs that wait for a core, in the order of their turns (the
    // schedule's order until some slice has ended).
    std::vector<Run*> queue;
    for (Run& r : m_runs)
        if (r.stage == Stage::WAITING || r.stage == Stage::SUSPENDED)
            queue.push_back(&r);
    std::stable_sort(queue.begin(), queue.end(), [](const Run* a, const Run* b) { return a->queued < b->queued; });
    std::vector<Run*> starting;
    int waiting_weight = 0;
    for (Run* r : queue) {
        if (starting.size() < free)
            starting.push_back(r);
        else if (r->stage == Stage::WAITING)
            waiting_weight += r->method->weight;
    }
    const double remaining = search_end() - m_runner.now();
    for (Run* r : starting) {
        if (r->stage == Stage::SUSPENDED) {
            resume(*r);
            continue;
        }
        if (remaining <= 0) {
            r->stage = Stage::DONE;  // the time ran out before its turn
            continue;
        }
        // With a core to spare, a method that solves the most keeps its core
        // to the end; the others take turns on the rest.
        // In the improvement phase each method gets what is left of it.
        const bool to_the_end = (r->method->keeps_core && m_options.jobs >= 2) || m_improving;
        start(*r, to_the_end ? remaining : time_share(remaining, r->method->weight, waiting_weight));
    }
}

void Portfolio::start(Run& run, double slice)
{
    run.started = m_runner.now();
    run.paused = 0;
    run.waits_again = false;
    run.deadline = run.started + slice;
    if (takes_turns()) {
        ++run.turns;
        run.slice_end = holds_core(run) ? std::numeric_limits<double>::infinity() : run.started + this->slice(run);
    }
    // Its whole share, after it ran out of less: suspended processes are ended for it.
    if (run.whole_share)
        while (memory_for_start() < child_memory() && free_memory()) {
        }
    // A method that waits for a translation already under way starts no process.
    const bool starts_process = run.method->input == Input::PDDL || m_translation_state == TranslationState::NONE ||
                                m_translation_state == TranslationState::READY;
    m_log.info("started " + std::string(run.method->name) +
               limits_text(slice, starts_process && takes_turns() ? memory_for_start() : child_memory()));
    if (run.method->input == Input::PDDL) {
        start_search(run);
        return;
    }
    if (m_translation_state == TranslationState::NONE)
        start_translation();
    if (m_translation_state == TranslationState::READY) {
        start_search(run);
    } else if (m_translation_state == TranslationState::RUNNING) {
        run.stage = Stage::TRANSLATING;
        run.child_deadline = run.deadline;
    } else {
        finish(run, m_translation_outcome, m_translation_message);
    }
}

void Portfolio::start_search(Run& run)
{
    run.stage = Stage::SEARCHING;
    const Method& method = *run.method;
    if (improving() && method.takes_bound && !m_best.empty())
        run.bound = m_best.bound();
    std::vector<std::string> args = {method.input == Input::TRANSLATION ? m_translation : m_problem};
    for (std::string_view argument : method.arguments)
        args.emplace_back(argument);
    args.insert(args.end(), {"--plan-file", "plan", "--result-status"});
    if (run.bound > 0)
        args.insert(args.end(), {"--bound", std::to_string(run.bound)});
    if (run.weight > 0)
        args.insert(args.end(), {"--weight", std::to_string(run.weight)});
    if (run.optimal)
        args.emplace_back("--optimal");
    launch(run, m_programs.path(method.program), args, program_name(method.program),
           std::min(run.deadline, search_end()));
}

bool Portfolio::launch(Run& run, const std::string& program, const std::vector<std::string>& args,
                       const char* name, double deadline)
{
    run.child_deadline = deadline;
    std::string error;
    std::vector<std::string> words = args;
    words.insert(words.end(), {"--result", result_file(name)});
    run.child = m_runner.start(program, words, run.dir, name, limits(deadline), error);
    if (!run.child) {
        finish(run, Outcome::ERROR, error);
        return false;
    }
    return true;
}

void Portfolio::start_translation()
{
    std::string error;
    m_translator =
        m_runner.start(m_programs.pddl2al, {"--merge-complements", "--result", result_file("pddl2al"), m_problem},
                       m_scratch + "/translate", "pddl2al", limits(m_deadline), error);
    if (!m_translator) {
        m_translation_state = TranslationState::FAILED;
        m_translation_outcome = Outcome::ERROR;
        m_translation_message = "pddl2al: " + error;
        return;
    }
    m_translation_state = TranslationState::RUNNING;
}

bool Portfolio::reap()
{
    bool ended = false;
    if (m_translation_state == TranslationState::RUNNING && m_translator->reap()) {
        translation_ended();
        ended = true;
    }
    for (Run& r : m_runs) {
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

void Portfolio::translation_ended()
{
    const Process& translator = *m_translator;
    const double seconds = translator.ended_at() - translator.started();
    common::Result result;
    std::string message;
    const Outcome outcome = read_outcome(translator, memory_limited(translator), "", message, result);
    if (outcome == Outcome::PLAN && m_map.read(m_translation)) {
        m_translation_state = TranslationState::READY;
        m_record.atoms = static_cast<long>(m_map.fluent_count());
        m_record.actions = static_cast<long>(m_map.action_count());
        m_log.info("translated: " + std::to_string(m_map.fluent_count()) + " ground atoms, " +
                   std::to_string(m_map.action_count()) + " ground actions (" + seconds_text(seconds) + " s, " +
                   mib_text(translator.peak_mib()) + ")");
    } else if (outcome == Outcome::NO_PLAN) {
        // A goal that holds in no state: no method has anything to search.
        m_translation_state = TranslationState::FAILED;
        m_translation_outcome = Outcome::UNSOLVABLE;
        m_translation_message = "pddl2al: the goal holds in no state a plan can reach";
        m_log.info("translated after " + seconds_text(seconds) + " s: the goal holds in no state a plan can reach, so no plan exists");
    } else {
        m_translation_state = TranslationState::FAILED;
        m_translation_outcome = outcome;
        m_translation_message = message;
        if (m_translation_outcome == Outcome::PLAN) {
            m_translation_outcome = Outcome::ERROR;  // a translation that cannot be read
            m_translation_message = "the translation cannot be read";
        }
        m_translation_message = "pddl2al: " + (m_translation_message.empty()
                                                   ? std::string(outcome_name(m_translation_outcome))
                                                   : m_translation_message);
        m_log.info("translation failed after " + seconds_text(seconds) + " s: " + m_translation_message);
    }
    for (Run& r : m_runs) {
        if (r.stage == Stage::TRANSLATING) {
            r.peak_mib = std::max(r.peak_mib, translator.peak_mib());
            if (m_translation_state == TranslationState::READY)
                start_search(r);
            else
                finish(r, m_translation_outcome, m_translation_message);
        } else if (r.stage == Stage::AWAITING_TRANSLATION) {
            start_validation(r);
        }
    }
}

void Portfolio::search_ended(Run& run)
{
    run.peak_mib = std::max(run.peak_mib, run.child->peak_mib());
    std::string message;
    common::Result result;
    Outcome outcome = read_outcome(*run.child, memory_limited(*run.child), run.dir + "/plan", message, result);
    // A complete search of the translation prunes nothing but belief states
    // already seen. An approximation's search proves only where approxplan
    // --prove says so: where it met complete states only, on which the
    // approximation is exact.
    if (outcome == Outcome::NO_PLAN && (run.method->complete || result.belief_states >= 0) && run.bound == 0 &&
        search_exhausted(result))
        outcome = Outcome::UNSOLVABLE;
    if (outcome == Outcome::UNSOLVABLE)
        message = proof_text(result);
    // An optimal search exhausted below the shortest plan's length proves it shortest.
    if (outcome == Outcome::NO_PLAN && run.optimal && !m_best.empty() && m_best.best_unless_shorter_than(run.bound) &&
        search_exhausted(result))
        proved_shortest(std::string(run.method->name) + " found no plan of fewer actions");
    run.shortest = outcome == Outcome::PLAN && run.optimal && result.status == common::result_status::SHORTEST_PLAN;
    // A weighted search below the bound proves nothing; an optimal one may.
    if (outcome == Outcome::NO_PLAN && run.bound > 0 && run.method->takes_optimal && !run.optimal && !m_shortest &&
        m_runner.now() < std::min(run.deadline, search_end())) {
        run.optimal = true;
        run.weight = 0;
        search_again(run, run.bound);
        return;
    }
    // Out of a limit that the suspended methods had cut below its share:
    // it starts again at its next turn, with its whole share.
    if (outcome == Outcome::MEMORY_OUT && takes_turns() && !run.whole_share && m_options.memory_limit > 0 &&
        run.child->memory_limit() < child_memory()) {
        m_log.info(std::string(run.method->name) + " ran out of its memory limit of " +
                   std::to_string(run.child->memory_limit()) +
                   " MiB, cut by what suspended methods hold; it starts again at its next turn with its share");
        run.whole_share = true;
        run.waits_again = true;
        run.stage = Stage::WAITING;
        run.suspended_at = m_runner.now();
        run.queued = m_runs.size() + m_turns_taken++;
        return;
    }
    if (outcome != Outcome::PLAN) {
        finish(run, outcome, message);
        return;
    }
    if (!read_plan(run))
        return;
    run.found_at = m_runner.now();
    m_log.info(std::string(run.method->name) + " found a plan of length " + std::to_string(run.plan.size()) +
               " after " + seconds_text(running_seconds(run)) + " s; validating it");
    run.ladder = Ladder();
    run.original.clear();
    run.validated = false;
    run.not_reduced.clear();
    check_plan(run);
}

// The PDDL forms of the plan the search wrote; false, with the run
// finished, when it names an action the translation lacks.
bool Portfolio::read_plan(Run& run)
{
    std::vector<common::PlanStep> steps;
    common::read_plan_file(run.dir + "/plan", steps);
    run.plan.clear();
    for (const common::PlanStep& step : steps) {
        std::string form = run.method->input == Input::TRANSLATION ? m_map.form(step.text) : normal_form(step.text);
        if (form.empty()) {
            finish(run, Outcome::CRASH, "the plan names " + step.text + ", which the translation lacks");
            return false;
        }
        run.plan.push_back(std::move(form));
    }
    return true;
}

void Portfolio::finish(Run& run, Outcome outcome, const std::string& message)
{
    run.seconds = running_seconds(run);
    run.stage = Stage::DONE;
    run.outcome = outcome;
    run.message = message;
    if (outcome == Outcome::PLAN)
        return;
    m_log.info(std::string(run.method->name) + " ended: " + outcome_name(outcome) + " after " +
               seconds_text(run.seconds) + " s, peak " + mib_text(run.peak_mib) +
               (message.empty() ? "" : " (" + message + ")"));
    // A method that found a plan before its bounded search ended is on
    // record with its plan.
    if (run.plans > 0)
        run.outcome = Outcome::PLAN;
}

void Portfolio::enforce_deadlines()
{
    const double t = m_runner.now();
    if (m_translation_state == TranslationState::RUNNING && t >= m_deadline)
        m_translator->kill(true);
    for (Run& r : m_runs) {
        if (t < r.child_deadline)
            continue;
        if (r.stage == Stage::SEARCHING || r.stage == Stage::VALIDATING || r.stage == Stage::REDUCING) {
            r.child->kill(true);
        } else if (r.stage == Stage::TRANSLATING) {
            const bool needed = std::any_of(m_runs.begin(), m_runs.end(), [](const Run& other) {
                return other.stage == Stage::AWAITING_TRANSLATION;
            });
            if (!needed)
                m_translator->kill(true);
            r.peak_mib = std::max(r.peak_mib, m_translator->memory_mib());
            finish(r, Outcome::TIME_OUT);
        }
    }
}

void Portfolio::report_progress()
{
    const double t = m_runner.now();
    if (t < m_next_progress)
        return;
    m_next_progress = t + PROGRESS_INTERVAL;
    for (Run& r : m_runs) {
        const bool translating = r.stage == Stage::TRANSLATING || r.stage == Stage::AWAITING_TRANSLATION;
        const Process* child = translating ? m_translator.get() : active(r) ? r.child.get() : nullptr;
        if (!child)
            continue;
        // A process that is ending has no resident size to read: its last
        // reading stands in.
        const double now_mib = child->memory_mib();
        r.peak_mib = std::max(r.peak_mib, now_mib);
        const double mib = now_mib > 0 ? now_mib : r.peak_mib;
        const char* doing = r.stage == Stage::SEARCHING    ? "searching"
                            : r.stage == Stage::VALIDATING ? "validating"
                            : r.stage == Stage::REDUCING   ? "reducing"
                                                           : "translating";
        m_log.info(std::string(r.method->name) + ": " + doing + ", " + seconds_text(running_seconds(r)) + " s, " +
                   mib_text(mib));
    }
}

double improvement_seconds(double found_after, double remaining)
{
    return std::clamp(std::min(found_after * IMPROVE_SHARE_OF_SEARCH, remaining * IMPROVE_SHARE_OF_REMAINING), 0.0,
                      IMPROVE_MOST_SECONDS);
}

double time_share(double remaining, int weight, int waiting_weight)
{
    const int own = std::max(weight, 1);
    return waiting_weight > 0 ? remaining * own / (own + waiting_weight) : remaining;
}

// "exact, tags: REASON; approx-ph: REASON": the methods that are not for
// the input, grouped by their reasons in the order of the schedule.
std::string Portfolio::reasons_not_for_input() const
{
    std::vector<std::pair<std::string, std::string>> groups;  // reason, methods
    for (const Run& r : m_runs) {
        if (r.outcome != Outcome::NOT_FOR_INPUT)
            continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&r](const auto& g) { return g.first == r.message; });
        if (group == groups.end())
            groups.emplace_back(r.message, std::string(r.method->name));
        else
            group->second += ", " + std::string(r.method->name);
    }
    std::string text;
    for (const auto& [reason, names] : groups)
        text += (text.empty() ? "" : "; ") + names + (reason.empty() ? "" : ": " + reason);
    return text;
}

Status Portfolio::status() const
{
    auto any = [this](Outcome outcome) {
        return std::any_of(m_runs.begin(), m_runs.end(), [outcome](const Run& r) { return r.outcome == outcome; });
    };
    if (!m_best.empty())
        return SOLVED;
    if (any(Outcome::INVALID))
        return INTERNAL_ERROR;
    if (any(Outcome::UNSOLVABLE))
        return UNSOLVABLE;
    if (any(Outcome::TIME_OUT) || (std::isfinite(m_deadline) && m_runner.now() >= m_deadline))
        return OUT_OF_TIME;
    if (any(Outcome::MEMORY_OUT))
        return OUT_OF_MEMORY;
    if (any(Outcome::NO_PLAN))
        return NO_PLAN;
    if (any(Outcome::ERROR) && !any(Outcome::CRASH))
        return INPUT_ERROR;
    if (std::all_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.outcome == Outcome::NOT_FOR_INPUT; }))
        return UNSUPPORTED;
    return INTERNAL_ERROR;
}

bool Portfolio::active(const Run& run) const
{
    return run.stage != Stage::WAITING && run.stage != Stage::SUSPENDED && run.stage != Stage::DONE;
}

// Whether an abort or a segmentation fault of the child is taken as memory
// running out: under a limit asked for, or, under the default one (large,
// so that a crash stays a crash), once its resident memory reached half of it.
bool Portfolio::memory_limited(const Process& child) const
{
    if (m_options.memory_limit == 0)
        return false;
    return m_options.memory_limit_given ||
           (child.memory_limit() > 0 && child.peak_mib() >= static_cast<double>(child.memory_limit()) / 2);
}

// --- Taking turns without a time limit ---------------------------------------

bool Portfolio::takes_turns() const { return !std::isfinite(m_deadline); }

// A method that keeps its core runs to its end, with a core to spare.
bool Portfolio::holds_core(const Run& run) const { return run.method->keeps_core && m_options.jobs >= 2; }

// The run's slice now: 1 s at its first turn, twice that at each later one.
double Portfolio::slice(const Run& run) const
{
    return std::ldexp(FIRST_SLICE, static_cast<int>(std::min(run.turns, 1000u)) - 1);
}

// Seconds from the start of the run's method, less those it was suspended
// or waited to start again.
double Portfolio::running_seconds(const Run& run) const
{
    const double now = m_runner.now();
    const bool waits = run.stage == Stage::SUSPENDED || (run.stage == Stage::WAITING && run.waits_again);
    return now - run.started - run.paused - (waits ? now - run.suspended_at : 0);
}

// The searches (and the waits for the translation) whose slices have ended
// give their cores to the runs that wait, as many as wait; the others go
// on with their next slice.
void Portfolio::take_turns()
{
    if (!takes_turns())
        return;
    auto waiting = std::count_if(m_runs.begin(), m_runs.end(), [](const Run& r) {
        return r.stage == Stage::WAITING || r.stage == Stage::SUSPENDED;
    });
    std::vector<Run*> ended;
    for (Run& r : m_runs)
        if ((r.stage == Stage::SEARCHING || r.stage == Stage::TRANSLATING) && m_runner.now() >= r.slice_end)
            ended.push_back(&r);
    std::stable_sort(ended.begin(), ended.end(), [](const Run* a, const Run* b) { return a->slice_end < b->slice_end; });
    for (Run* r : ended) {
        if (waiting > 0) {
            --waiting;
            suspend(*r);
        } else {
            ++r->turns;
            r->slice_end = m_runner.now() + slice(*r);
        }
    }
}

void Portfolio::suspend(Run& run)
{
    run.suspended_at = m_runner.now();
    run.resume_stage = run.stage;
    run.stage = Stage::SUSPENDED;
    run.queued = m_runs.size() + m_turns_taken++;
    const std::string done = "suspended " + std::string(run.method->name) + " after its slice of " +
                             seconds_text(slice(run)) + " s";
    if (run.resume_stage == Stage::TRANSLATING) {
        m_log.info(done + ", waiting for the translation");
        return;
    }
    const double held = run.child->address_space_mib();
    run.peak_mib = std::max(run.peak_mib, run.child->memory_mib());
    run.child->suspend();
    // While stopped it holds what it has, and the others may have the rest.
    if (m_options.memory_limit > 0 && held > 0)
        run.child->set_memory_limit(static_cast<std::size_t>(std::ceil(held)));
    m_log.info(done + ", holding " + mib_text(run.child->memory_mib()));
}

void Portfolio::resume(Run& run)
{
    run.paused += m_runner.now() - run.suspended_at;
    ++run.turns;
    run.slice_end = m_runner.now() + slice(run);
    run.stage = run.resume_stage;
    const std::string resumed = "resumed " + std::string(run.method->name) + " for a slice of " +
                                seconds_text(slice(run)) + " s";
    if (run.stage == Stage::SEARCHING) {
        const std::size_t memory = memory_for_start(static_cast<double>(run.child->memory_limit()));
        if (memory > 0)
            run.child->set_memory_limit(memory);
        run.child->resume();
        m_log.info(resumed + limits_text(std::numeric_limits<double>::infinity(), memory));
        return;
    }
    m_log.info(resumed);
    // It waited for the translation, which may have ended meanwhile, or been
    // ended to free memory. While it runs, the run waits on (step() lets it run).
    if (m_translation_state == TranslationState::NONE)
        start_translation();
    if (m_translation_state == TranslationState::READY)
        start_search(run);
    else if (m_translation_state == TranslationState::FAILED)
        finish(run, m_translation_outcome, m_translation_message);
}

bool Portfolio::translator_needed() const
{
    return std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) {
        return r.stage == Stage::TRANSLATING || r.stage == Stage::AWAITING_TRANSLATION;
    });
}

void Portfolio::suspend_translator()
{
    if (m_translator->suspended() || !m_translator->running())
        return;
    const double held = m_translator->address_space_mib();
    m_translator->suspend();
    if (m_options.memory_limit > 0 && held > 0)
        m_translator->set_memory_limit(static_cast<std::size_t>(std::ceil(held)));
    m_log.info("suspended the translation, which no running method waits for, holding " +
               mib_text(m_translator->memory_mib()));
}

void Portfolio::resume_translator()
{
    m_translator->resume();  // first, so that it is not ended to free memory for itself
    const std::size_t memory = memory_for_start(static_cast<double>(m_translator->memory_limit()));
    if (memory > 0)
        m_translator->set_memory_limit(memory);
    m_log.info("resumed the translation" + limits_text(std::numeric_limits<double>::infinity(), memory));
}

// The address space that the live processes may take, by their limits.
std::size_t Portfolio::memory_held() const
{
    std::size_t held = 0;
    for (const Run& r : m_runs)
        if (r.child && r.child->running())
            held += r.child->memory_limit();
    if (m_translator && m_translator->running())
        held += m_translator->memory_limit();
    return held;
}

// The memory limit of a process that starts, or resumes holding `floor`
// MiB: its share, or what the others leave of the limit when that is less.
// When that leaves it less than half its share, suspended processes are
// ended, the largest first, until it does not. 0: no limit.
std::size_t Portfolio::memory_for_start(double floor)
{
    const std::size_t share = child_memory();
    if (!takes_turns() || m_options.memory_limit == 0)
        return share;
    const auto own = static_cast<std::size_t>(floor);
    for (;;) {
        const std::size_t others = memory_held() - std::min(memory_held(), own);
        const std::size_t left = m_options.memory_limit > others ? m_options.memory_limit - others : 0;
        const std::size_t memory = std::min(share, left);
        if (memory >= std::max(share / 2, own) || !free_memory())
            return std::max(memory, own);
    }
}

// Ends the suspended process that holds the most memory: a method's search,
// which starts again at its next turn, or the translation, which starts
// again when a method needs it. False when none is suspended.
bool Portfolio::free_memory()
{
    Run* largest = nullptr;
    for (Run& r : m_runs)
        if (r.stage == Stage::SUSPENDED && r.resume_stage == Stage::SEARCHING && r.child->running() &&
            (!largest || r.child->memory_limit() > largest->child->memory_limit()))
            largest = &r;
    const bool translator = m_translator && m_translator->running() && m_translator->suspended() &&
                            (!largest || m_translator->memory_limit() > largest->child->memory_limit());
    if (translator) {
        m_log.info("ended the suspended translation, to free its memory; it starts again when a method needs it");
        m_translator->kill(false);
        while (!m_translator->reap())
            m_runner.wait(0.01);
        m_translator.reset();
        m_translation_state = TranslationState::NONE;
        return true;
    }
    if (!largest)
        return false;
    m_log.info("ended " + std::string(largest->method->name) +
               ", suspended, to free its memory; it starts again from the beginning at its next turn");
    end_child(*largest);
    largest->stage = Stage::WAITING;
    largest->waits_again = true;
    largest->paused += m_runner.now() - largest->suspended_at;
    largest->suspended_at = m_runner.now();
    return true;
}

// Whether the checkers on the translation can run: there is or will be one,
// and the domain lets dnfplan's execution validate.
bool Portfolio::translation_usable() const
{
    return !m_options.nondeterministic && m_translation_state != TranslationState::FAILED;
}

std::size_t Portfolio::child_memory() const
{
    const std::size_t sharing = std::min<std::size_t>(m_options.jobs, m_options.methods.size());
    return m_options.memory_limit / std::max<std::size_t>(sharing, 1);
}

Limits Portfolio::limits(double deadline)
{
    Limits limits = Limits::until(deadline, m_runner.now(), memory_for_start());
    // Taking turns, a process's limit changes with what the suspended ones
    // hold, up to its share.
    if (takes_turns())
        limits.memory_ceiling_mib = child_memory();
    return limits;
}

}  // namespace confplan
