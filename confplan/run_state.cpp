#include "confplan/run_state.h"

#include <sys/stat.h>

#include <algorithm>

namespace confplan {

RunState::RunState(const PortfolioOptions& run_options, const Programs& run_programs, const std::string& scratch_dir,
                   const Log& run_log, RunRecord& run_record, ProcessRunner& process_runner)
    : options(run_options), programs(run_programs), scratch(scratch_dir), problem(scratch_dir + "/problem.pddl"),
      translation(scratch_dir + "/translate/pddl2al.stdout"), log(run_log), record(run_record), runner(process_runner)
{
    runs.resize(options.methods.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        runs[k].method = options.methods[k];
        runs[k].queued = k;
        runs[k].dir = scratch + "/" + std::string(runs[k].method->name);
        mkdir(runs[k].dir.c_str(), 0700);
    }
    mkdir((scratch + "/translate").c_str(), 0700);
}

bool RunState::active(const Run& run) const
{
    return run.stage != Stage::WAITING && run.stage != Stage::SUSPENDED && run.stage != Stage::DONE;
}

void RunState::finish(Run& run, Outcome outcome, const std::string& message)
{
    run.seconds = running_seconds(run);
    run.stage = Stage::DONE;
    run.outcome = outcome;
    run.message = message;
    if (outcome == Outcome::PLAN)
        return;
    log.info(std::string(run.method->name) + " ended: " + outcome_name(outcome) + " after " +
             seconds_text(run.seconds) + " s, peak " + mib_text(run.peak_mib) +
             (message.empty() ? "" : " (" + message + ")"));
    // A method that found a plan before its bounded search ended is on
    // record with its plan.
    if (run.plans > 0)
        run.outcome = Outcome::PLAN;
}

// Ends the run's child, if one runs, and collects it with its peak memory.
void RunState::end_child(Run& run)
{
    if (!run.child || !run.child->running())
        return;
    run.child->kill(false);
    while (!run.child->reap())
        runner.wait(0.01);
    run.peak_mib = std::max(run.peak_mib, run.child->peak_mib());
}

// Ends every method but `run`, as the end of the run would.
void RunState::stop_others(const Run& run)
{
    for (Run& r : runs) {
        if (&r == &run || r.stage == Stage::WAITING || r.stage == Stage::DONE)
            continue;  // a suspended one is ended too
        end_child(r);
        finish(r, Outcome::STOPPED);
    }
}

void RunState::abandon()
{
    std::vector<Run*> stopped;
    for (Run& r : runs) {
        // A run that waits again, ended to free memory, was stopped too.
        if (r.stage == Stage::DONE || (r.stage == Stage::WAITING && !r.waits_again))
            continue;
        if (r.child)
            r.child->kill(false);
        stopped.push_back(&r);
    }
    if (translator)
        translator->kill(false);
    // Collect the ended children, so that none is left behind as a zombie.
    for (Run& r : runs) {
        while (r.child && !r.child->reap())
            runner.wait(0.01);
        if (r.child)
            r.peak_mib = std::max(r.peak_mib, r.child->peak_mib());
    }
    while (translator && !translator->reap())
        runner.wait(0.01);
    for (Run* r : stopped)
        finish(*r, Outcome::STOPPED);
}

// Seconds from the start of the run's method, less those it was suspended
// or waited to start again.
double RunState::running_seconds(const Run& run) const
{
    const double now = runner.now();
    const bool waits = run.stage == Stage::SUSPENDED || (run.stage == Stage::WAITING && run.waits_again);
    return now - run.started - run.paused - (waits ? now - run.suspended_at : 0);
}

// Whether an abort or a segmentation fault of the child is taken as memory
// running out: under a limit asked for, or, under the default one (large,
// so that a crash stays a crash), once its resident memory reached half of it.
bool RunState::memory_limited(const Process& child) const
{
    if (options.memory_limit == 0)
        return false;
    return options.memory_limit_given ||
           (child.memory_limit() > 0 && child.peak_mib() >= static_cast<double>(child.memory_limit()) / 2);
}

// Whether the checkers on the translation can run: there is or will be one,
// and the domain lets dnfplan's execution validate.
bool RunState::translation_usable() const
{
    return !options.nondeterministic && translation_state != TranslationState::FAILED;
}

// Why the translation cannot reduce plans; empty when it can.
std::string RunState::reduction_obstacle() const
{
    if (options.nondeterministic)
        return "the reduction reads deterministic effects only";
    if (translation_state != TranslationState::READY)
        return "the reduction needs the translation, and there is none";
    return "";
}

}  // namespace confplan
