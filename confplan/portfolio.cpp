#include "confplan/portfolio.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "common/plan_file.h"

namespace confplan {

namespace {

std::string mib_text(double mib)
{
    return std::to_string(static_cast<long>(std::lround(mib))) + " MiB";
}

// The set-up phrase of a start line: "(time limit 12.00 s, memory limit 512 MiB)".
std::string limits_text(double seconds, std::size_t mib)
{
    std::string text;
    if (std::isfinite(seconds))
        text = "time limit " + seconds_text(seconds) + " s";
    if (mib > 0)
        text += (text.empty() ? "" : ", ") + std::string("memory limit ") + std::to_string(mib) + " MiB";
    return text.empty() ? text : " (" + text + ")";
}

}  // namespace

Portfolio::Portfolio(const PortfolioOptions& options, const Programs& programs, const std::string& scratch,
                     const Log& log, RunRecord& record)
    : m_options(options), m_programs(programs), m_scratch(scratch), m_problem(scratch + "/problem.pddl"),
      m_translation(scratch + "/translate/pddl2al.stdout"), m_log(log), m_record(record)
{
    m_runs.resize(m_options.methods.size());
    for (std::size_t k = 0; k < m_runs.size(); ++k) {
        m_runs[k].method = m_options.methods[k];
        m_runs[k].dir = m_scratch + "/" + method_name(m_runs[k].method);
        mkdir(m_runs[k].dir.c_str(), 0700);
    }
    mkdir((m_scratch + "/translate").c_str(), 0700);
}

Status Portfolio::run()
{
    m_start = now();
    if (m_options.time_limit > 0)
        m_deadline = m_start + m_options.time_limit;
    m_next_progress = m_start + PROGRESS_INTERVAL;
    for (Run& r : m_runs) {
        if (m_options.nondeterministic && uses_translation(r.method)) {
            r.started = m_start;
            finish(r, Outcome::NOT_FOR_INPUT, "the action language has no non-deterministic effects");
        }
    }

    while (!m_winner && !stop_requested()) {
        // An exhausted complete search leaves nothing for the others to find.
        if (std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.outcome == Outcome::UNSOLVABLE; }))
            break;
        start_waiting();
        if (std::all_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.stage == Stage::DONE; }))
            break;
        // A method can end as it starts (its translation failed before): then
        // the next one starts at once rather than after a wait.
        if (std::none_of(m_runs.begin(), m_runs.end(), [this](const Run& r) { return active(r); }))
            continue;
        double wake = std::min(m_next_progress, m_deadline);
        for (const Run& r : m_runs)
            if (r.stage == Stage::SEARCHING || r.stage == Stage::VALIDATING || r.stage == Stage::TRANSLATING)
                wake = std::min(wake, r.child_deadline);
        wait_for_child(std::clamp(wake - now(), 0.0, PROGRESS_INTERVAL));
        reap();
        enforce_deadlines();
        report_progress();
    }
    abandon();

    for (const Run& r : m_runs)
        m_record.methods.push_back({r.method, r.outcome, r.stage == Stage::WAITING ? 0.0 : r.seconds, r.peak_mib,
                                    r.message});
    if (m_winner) {
        m_record.plan = m_winner->plan;
        m_record.plan_method = method_name(m_winner->method);
    }
    return status();
}

void Portfolio::abandon()
{
    std::vector<Run*> stopped;
    for (Run& r : m_runs) {
        if (r.stage == Stage::DONE || r.stage == Stage::WAITING)
            continue;
        r.child.kill(false);
        stopped.push_back(&r);
    }
    m_translator.kill(false);
    // Collect the ended children, so that none is left behind as a zombie.
    for (Run& r : m_runs) {
        while (r.child.running() && !r.child.reap())
            wait_for_child(0.01);
        r.peak_mib = std::max(r.peak_mib, r.child.peak_mib());
    }
    while (m_translator.running() && !m_translator.reap())
        wait_for_child(0.01);
    for (Run* r : stopped)
        finish(*r, Outcome::STOPPED);
}

void Portfolio::start_waiting()
{
    const auto active_count = std::count_if(m_runs.begin(), m_runs.end(), [this](const Run& r) { return active(r); });
    std::size_t free = m_options.jobs > static_cast<unsigned>(active_count)
                           ? m_options.jobs - static_cast<unsigned>(active_count)
                           : 0;
    std::vector<Run*> starting;
    int waiting_weight = 0;
    for (Run& r : m_runs) {
        if (r.stage != Stage::WAITING)
            continue;
        if (starting.size() < free)
            starting.push_back(&r);
        else
            waiting_weight += method_weight(r.method);
    }
    const double remaining = m_deadline - now();
    for (Run* r : starting) {
        if (remaining <= 0) {
            r->stage = Stage::DONE;  // the time ran out before its turn
            continue;
        }
        // With a core to spare, the exact method, which solves the most, keeps
        // its core to the end; the others take turns on the rest.
        const bool to_the_end = r->method == Method::EXACT && m_options.jobs >= 2;
        start(*r, to_the_end ? remaining : time_share(remaining, method_weight(r->method), waiting_weight));
    }
}

void Portfolio::start(Run& run, double slice)
{
    run.started = now();
    run.deadline = run.started + slice;
    m_log.info("started " + std::string(method_name(run.method)) + limits_text(slice, child_memory()));
    if (!uses_translation(run.method)) {
        start_search(run);
        return;
    }
    switch (m_translation_state) {
    case TranslationState::READY: start_search(run); return;
    case TranslationState::NONE: start_translation(); [[fallthrough]];
    case TranslationState::RUNNING:
        run.stage = Stage::TRANSLATING;
        run.child_deadline = run.deadline;
        return;
    case TranslationState::FAILED: finish(run, m_translation_outcome, m_translation_message); return;
    }
}

void Portfolio::start_search(Run& run)
{
    run.stage = Stage::SEARCHING;
    std::vector<std::string> args;
    if (uses_translation(run.method))
        args = {m_translation, "--plan-file", "plan"};
    else
        args = {m_problem, run.method == Method::APPROX_PC || run.method == Method::APPROX_PC_FF ? "-pc" : "-ph", "-c",
                "--plan-file", "plan", "--nondeterministic"};
    if (*search_option(run.method) != '\0') {
        args.push_back("--search");
        args.push_back(search_option(run.method));
    }
    if (uses_translation(run.method))
        launch(run, m_programs.dnfplan, args, "dnfplan", run.deadline);
    else
        launch(run, m_programs.approxplan, args, "approxplan", run.deadline);
}

bool Portfolio::launch(Run& run, const std::string& program, const std::vector<std::string>& args,
                       const char* name, double deadline)
{
    run.child = Child();
    run.child_deadline = deadline;
    std::string error;
    if (!run.child.start(program, args, run.dir, name, Limits::until(deadline, child_memory()), error)) {
        finish(run, Outcome::ERROR, error);
        return false;
    }
    return true;
}

void Portfolio::start_translation()
{
    m_translator = Child();
    std::string error;
    if (!m_translator.start(m_programs.pddl2al, {"--merge-complements", m_problem}, m_scratch + "/translate", "pddl2al",
                            Limits::until(m_deadline, child_memory()), error)) {
        m_translation_state = TranslationState::FAILED;
        m_translation_outcome = Outcome::ERROR;
        m_translation_message = "pddl2al: " + error;
        return;
    }
    m_translation_state = TranslationState::RUNNING;
}

void Portfolio::start_validation(Run& run)
{
    const std::string path = run.dir + "/validate.plan";
    if (m_options.derived || m_options.nondeterministic)
        run.fallback_validation = true;
    if (m_translation_state == TranslationState::NONE && !run.fallback_validation)
        start_translation();
    if (m_translation_state == TranslationState::RUNNING && !run.fallback_validation) {
        run.stage = Stage::AWAITING_TRANSLATION;
        run.child_deadline = m_deadline;
        return;
    }
    run.stage = Stage::VALIDATING;
    if (m_translation_state == TranslationState::READY && !run.fallback_validation) {
        run.executed = write_translated_plan(m_map, run.plan, path);
        std::vector<std::string> args = {m_translation, "--execute-plan", path, "--brief"};
        if (run.by_parts)
            args.push_back("--by-parts");
        launch(run, m_programs.dnfplan, args, "validate", m_deadline);
        return;
    }
    run.fallback_validation = true;
    run.executed = run.plan.size();
    if (!common::write_plan_file(path, run.plan)) {
        finish(run, Outcome::ERROR, "cannot write " + path);
        return;
    }
    launch(run, m_programs.approxplan, {m_problem, "-pc", "-c", "--nondeterministic", "--execute-plan", path}, "validate",
           m_deadline);
}

void Portfolio::reap()
{
    if (m_translation_state == TranslationState::RUNNING && m_translator.reap())
        translation_ended();
    for (Run& r : m_runs) {
        if (r.stage == Stage::SEARCHING && r.child.reap())
            search_ended(r);
        else if (r.stage == Stage::VALIDATING && r.child.reap())
            validation_ended(r);
    }
}

void Portfolio::translation_ended()
{
    const double seconds = m_translator.seconds();
    if (m_translator.exit_code() == 0 && !m_translator.killed() && m_map.read(m_translation)) {
        m_translation_state = TranslationState::READY;
        m_record.atoms = static_cast<long>(m_map.fluent_count());
        m_record.actions = static_cast<long>(m_map.action_count());
        m_log.info("translated: " + std::to_string(m_map.fluent_count()) + " ground atoms, " +
                   std::to_string(m_map.action_count()) + " ground actions (" + seconds_text(seconds) + " s, " +
                   mib_text(m_translator.peak_mib()) + ")");
    } else {
        m_translation_state = TranslationState::FAILED;
        m_translation_outcome = read_outcome(m_translator, m_options.memory_limit > 0, "", m_translation_message);
        if (m_translation_outcome == Outcome::NO_PLAN)
            m_translation_outcome = Outcome::ERROR;
        m_translation_message = "pddl2al: " + (m_translation_message.empty()
                                                   ? std::string(outcome_name(m_translation_outcome))
                                                   : m_translation_message);
        m_log.info("translation failed after " + seconds_text(seconds) + " s: " + m_translation_message);
    }
    for (Run& r : m_runs) {
        if (r.stage == Stage::TRANSLATING) {
            r.peak_mib = std::max(r.peak_mib, m_translator.peak_mib());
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
    run.peak_mib = std::max(run.peak_mib, run.child.peak_mib());
    const std::string plan_path = run.dir + "/plan";
    std::string message;
    Outcome outcome = read_outcome(run.child, m_options.memory_limit > 0, plan_path, message);
    // The complete searches of the translation prune nothing but belief
    // states already seen.
    if (outcome == Outcome::NO_PLAN && is_complete(run.method) && !m_options.derived)
        outcome = Outcome::UNSOLVABLE;
    if (outcome != Outcome::PLAN) {
        finish(run, outcome, message);
        return;
    }
    std::vector<common::PlanStep> steps;
    common::read_plan_file(plan_path, steps);
    run.plan.clear();
    for (const common::PlanStep& step : steps) {
        std::string form = uses_translation(run.method) ? m_map.form(step.text) : normal_form(step.text);
        if (form.empty()) {
            finish(run, Outcome::CRASH, "the plan names " + step.text + ", which the translation lacks");
            return;
        }
        run.plan.push_back(std::move(form));
    }
    m_log.info(std::string(method_name(run.method)) + " found a plan of length " + std::to_string(run.plan.size()) +
               " after " + seconds_text(now() - run.started) + " s; validating it");
    start_validation(run);
}

void Portfolio::validation_ended(Run& run)
{
    const Verdict verdict = read_execution(run.child, run.executed, run.plan.size());
    switch (verdict.kind) {
    case Verdict::VALID:
        finish(run, Outcome::PLAN);
        m_winner = &run;
        m_log.info("plan of length " + std::to_string(run.plan.size()) + " from " + method_name(run.method) +
                   ", validated" + (run.fallback_validation ? " by approxplan -c" : ""));
        return;
    case Verdict::NOT_EXECUTABLE:
    case Verdict::GOAL_MISSED:
    case Verdict::NO_SUCH_ACTION:
        m_log.error("internal error: the plan of " + std::string(method_name(run.method)) +
                    " fails validation: " + verdict.describe(run.plan));
        finish(run, Outcome::INVALID, verdict.describe(run.plan));
        return;
    case Verdict::FAILED:
        break;
    }
    // By parts, then the belief states, then approxplan -c.
    if (!run.fallback_validation && !run.child.killed()) {
        if (run.by_parts) {
            m_log.info("the plan of " + std::string(method_name(run.method)) + " cannot be checked by parts (" +
                       error_line(run.child.stdout_path()) + "); executing the belief states");
            run.by_parts = false;
            start_validation(run);
            return;
        }
        run.fallback_validation = true;
        start_validation(run);
        return;
    }
    const Outcome outcome = run.child.killed_for_time() ? Outcome::TIME_OUT
                            : run.child.exit_code() == 3 ? Outcome::MEMORY_OUT
                                                         : Outcome::ERROR;
    finish(run, outcome, "the plan could not be validated: " + verdict.message);
}

void Portfolio::finish(Run& run, Outcome outcome, const std::string& message)
{
    run.stage = Stage::DONE;
    run.outcome = outcome;
    run.message = message;
    run.seconds = now() - run.started;
    if (outcome == Outcome::PLAN)
        return;
    m_log.info(std::string(method_name(run.method)) + " ended: " + outcome_name(outcome) + " after " +
               seconds_text(run.seconds) + " s, peak " + mib_text(run.peak_mib) +
               (message.empty() ? "" : " (" + message + ")"));
}

void Portfolio::enforce_deadlines()
{
    const double t = now();
    if (m_translation_state == TranslationState::RUNNING && t >= m_deadline)
        m_translator.kill(true);
    for (Run& r : m_runs) {
        if (t < r.child_deadline)
            continue;
        if (r.stage == Stage::SEARCHING || r.stage == Stage::VALIDATING) {
            r.child.kill(true);
        } else if (r.stage == Stage::TRANSLATING) {
            const bool needed = std::any_of(m_runs.begin(), m_runs.end(), [](const Run& other) {
                return other.stage == Stage::AWAITING_TRANSLATION;
            });
            if (!needed)
                m_translator.kill(true);
            r.peak_mib = std::max(r.peak_mib, m_translator.memory_mib());
            finish(r, Outcome::TIME_OUT);
        }
    }
}

void Portfolio::report_progress()
{
    const double t = now();
    if (t < m_next_progress)
        return;
    m_next_progress = t + PROGRESS_INTERVAL;
    for (const Run& r : m_runs) {
        const Child* child = r.stage == Stage::TRANSLATING || r.stage == Stage::AWAITING_TRANSLATION ? &m_translator
                             : active(r)                                                         ? &r.child
                                                                                                 : nullptr;
        if (!child)
            continue;
        const char* doing = r.stage == Stage::SEARCHING ? "searching"
                            : r.stage == Stage::VALIDATING ? "validating"
                                                           : "translating";
        m_log.info(std::string(method_name(r.method)) + ": " + doing + ", " + seconds_text(t - r.started) + " s, " +
                   mib_text(child->memory_mib()));
    }
}

double time_share(double remaining, int weight, int waiting_weight)
{
    const int own = std::max(weight, 1);
    return waiting_weight > 0 ? remaining * own / (own + waiting_weight) : remaining;
}

Status Portfolio::status() const
{
    auto any = [this](Outcome outcome) {
        return std::any_of(m_runs.begin(), m_runs.end(), [outcome](const Run& r) { return r.outcome == outcome; });
    };
    if (m_winner)
        return SOLVED;
    if (any(Outcome::INVALID))
        return INTERNAL_ERROR;
    if (any(Outcome::UNSOLVABLE))
        return UNSOLVABLE;
    if (any(Outcome::TIME_OUT) || (std::isfinite(m_deadline) && now() >= m_deadline))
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

bool Portfolio::active(const Run& run) const { return run.stage != Stage::WAITING && run.stage != Stage::DONE; }

std::size_t Portfolio::child_memory() const
{
    const std::size_t sharing = std::min<std::size_t>(m_options.jobs, m_options.methods.size());
    return m_options.memory_limit / std::max<std::size_t>(sharing, 1);
}

}  // namespace confplan
