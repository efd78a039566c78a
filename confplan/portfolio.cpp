#include "confplan/portfolio.h"

#include <algorithm>

#include "confplan/child.h"

namespace confplan {

Portfolio::Portfolio(const PortfolioOptions& options, const Programs& programs, const std::string& scratch,
                     const Log& log, RunRecord& record, ProcessRunner& runner)
    : m_state(options, programs, scratch, log, record, runner), m_schedule(m_state),
      m_policy(m_state, [this](Run& run) { m_stages.start_search(run); }), m_stages(m_state, m_schedule, m_policy),
      m_report(m_state, m_policy)
{
}

Status Portfolio::run()
{
    m_state.start = m_state.runner.now();
    if (m_state.options.time_limit > 0)
        m_state.deadline = m_state.start + m_state.options.time_limit;
    m_report.begin();
    // Of the methods of the translation, only those that search outcome laws
    // take non-deterministic effects: the others end at once and take no core.
    for (Run& run : m_state.runs) {
        if (m_state.options.nondeterministic && run.method->input == Input::TRANSLATION && !run.method->outcomes) {
            run.started = m_state.start;
            m_state.finish(run, Outcome::NOT_FOR_INPUT, "its search has no non-deterministic effects");
        }
    }
    while (m_policy.searching_on() && !stop_requested() && step()) {
    }
    m_policy.report_choice();
    abandon();
    m_report.fill_record();
    if (m_report.status() == UNSUPPORTED)
        m_state.log.error(m_state.record.message);
    return m_report.status();
}

// One turn of the run: start what may start, wait for an end or a deadline,
// take the ends. False when the run is over.
bool Portfolio::step()
{
    const std::vector<Run>& runs = m_state.runs;
    // An exhausted complete search leaves nothing for the others to find.
    if (std::any_of(runs.begin(), runs.end(), [](const Run& r) { return r.outcome == Outcome::UNSOLVABLE; }))
        return false;
    m_policy.end_improvement();
    m_stages.start_waiting();
    m_policy.restart_when_free();
    if (std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.stage == Stage::DONE; }))
        return false;
    m_schedule.pace_translation();
    // A method can end as it starts (its translation failed before): then
    // the next one starts at once rather than after a wait.
    if (std::none_of(runs.begin(), runs.end(), [this](const Run& r) { return m_state.active(r); }))
        return true;
    // A child that ended while a child was being stopped above had its
    // SIGCHLD taken by that wait: its end is taken now, not after a sleep.
    if (m_stages.reap())
        return true;
    double wake = std::min({m_report.next_progress(), m_state.deadline, m_policy.phase_wake()});
    for (const Run& r : runs)
        if (r.stage == Stage::SEARCHING || r.stage == Stage::VALIDATING || r.stage == Stage::REDUCING ||
            r.stage == Stage::TRANSLATING)
            wake = std::min(wake, r.child_deadline);
    for (const Run& r : runs)
        if (r.stage == Stage::SEARCHING || r.stage == Stage::TRANSLATING)
            wake = std::min(wake, r.slice_end);
    m_state.runner.wait(std::clamp(wake - m_state.runner.now(), 0.0, PROGRESS_INTERVAL));
    m_stages.reap();
    m_schedule.enforce_deadlines();
    m_schedule.take_turns();
    m_report.report_progress();
    return true;
}

void Portfolio::abandon() { m_state.abandon(); }

}  // namespace confplan
