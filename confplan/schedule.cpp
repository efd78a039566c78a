#include "confplan/schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace confplan {

Schedule::Schedule(RunState& state) : m_state(state) {}

std::vector<Schedule::Turn> Schedule::turns(double remaining, bool to_the_end) const
{
    const std::vector<Run>& runs = m_state.runs;
    const auto active_count =
        std::count_if(runs.begin(), runs.end(), [this](const Run& r) { return m_state.active(r); });
    const std::size_t free = m_state.options.jobs > static_cast<unsigned>(active_count)
                                 ? m_state.options.jobs - static_cast<unsigned>(active_count)
                                 : 0;
    // The runs that wait for a core, in the order of their turns (the
    // schedule's order until some slice has ended).
    std::vector<Run*> queue;
    for (Run& r : m_state.runs)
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
    std::vector<Turn> turns;
    for (Run* r : starting) {
        // With a core to spare, a method that solves the most keeps its core
        // to the end; the others take turns on the rest.
        const bool all = (r->method->keeps_core && m_state.options.jobs >= 2) || to_the_end;
        turns.push_back({r, all ? remaining : time_share(remaining, r->method->weight, waiting_weight)});
    }
    return turns;
}

bool Schedule::takes_turns() const { return !std::isfinite(m_state.deadline); }

// A method that keeps its core runs to its end, with a core to spare.
bool Schedule::holds_core(const Run& run) const { return run.method->keeps_core && m_state.options.jobs >= 2; }

// The run's slice now: 1 s at its first turn, twice that at each later one.
double Schedule::slice(const Run& run) const
{
    return std::ldexp(FIRST_SLICE, static_cast<int>(std::min(run.turns, 1000u)) - 1);
}

// The searches (and the waits for the translation) whose slices have ended
// give their cores to the runs that wait, as many as wait; the others go
// on with their next slice.
void Schedule::take_turns()
{
    if (!takes_turns())
        return;
    std::vector<Run>& runs = m_state.runs;
    auto waiting = std::count_if(runs.begin(), runs.end(), [](const Run& r) {
        return r.stage == Stage::WAITING || r.stage == Stage::SUSPENDED;
    });
    std::vector<Run*> ended;
    for (Run& r : runs)
        if ((r.stage == Stage::SEARCHING || r.stage == Stage::TRANSLATING) && m_state.runner.now() >= r.slice_end)
            ended.push_back(&r);
    std::stable_sort(ended.begin(), ended.end(),
                     [](const Run* a, const Run* b) { return a->slice_end < b->slice_end; });
    for (Run* r : ended) {
        if (waiting > 0) {
            --waiting;
            suspend(*r);
        } else {
            ++r->turns;
            r->slice_end = m_state.runner.now() + slice(*r);
        }
    }
}

void Schedule::suspend(Run& run)
{
    run.suspended_at = m_state.runner.now();
    run.resume_stage = run.stage;
    run.stage = Stage::SUSPENDED;
    requeue(run);
    const std::string done = "suspended " + std::string(run.method->name) + " after its slice of " +
                             seconds_text(slice(run)) + " s";
    if (run.resume_stage == Stage::TRANSLATING) {
        m_state.log.info(done + ", waiting for the translation");
        return;
    }
    const double held = run.child->address_space_mib();
    run.peak_mib = std::max(run.peak_mib, run.child->memory_mib());
    run.child->suspend();
    // While stopped it holds what it has, and the others may have the rest.
    if (m_state.options.memory_limit > 0 && held > 0)
        run.child->set_memory_limit(static_cast<std::size_t>(std::ceil(held)));
    m_state.log.info(done + ", holding " + mib_text(run.child->memory_mib()));
}

void Schedule::resume(Run& run)
{
    run.paused += m_state.runner.now() - run.suspended_at;
    ++run.turns;
    run.slice_end = m_state.runner.now() + slice(run);
    run.stage = run.resume_stage;
    const std::string resumed = "resumed " + std::string(run.method->name) + " for a slice of " +
                                seconds_text(slice(run)) + " s";
    if (run.stage == Stage::SEARCHING) {
        const std::size_t memory = memory_for_start(static_cast<double>(run.child->memory_limit()));
        if (memory > 0)
            run.child->set_memory_limit(memory);
        run.child->resume();
        m_state.log.info(resumed + limits_text(std::numeric_limits<double>::infinity(), memory));
        return;
    }
    m_state.log.info(resumed);
}

void Schedule::requeue(Run& run) { run.queued = m_state.runs.size() + m_turns_taken++; }

void Schedule::pace_translation()
{
    if (takes_turns() && m_state.translation_state == TranslationState::RUNNING) {
        if (!translator_needed())
            suspend_translator();
        else if (m_state.translator->suspended())
            resume_translator();
    }
}

bool Schedule::translator_needed() const
{
    return std::any_of(m_state.runs.begin(), m_state.runs.end(), [](const Run& r) {
        return r.stage == Stage::TRANSLATING || r.stage == Stage::AWAITING_TRANSLATION;
    });
}

void Schedule::suspend_translator()
{
    Process& translator = *m_state.translator;
    if (translator.suspended() || !translator.running())
        return;
    const double held = translator.address_space_mib();
    translator.suspend();
    if (m_state.options.memory_limit > 0 && held > 0)
        translator.set_memory_limit(static_cast<std::size_t>(std::ceil(held)));
    m_state.log.info("suspended the translation, which no running method waits for, holding " +
                     mib_text(translator.memory_mib()));
}

void Schedule::resume_translator()
{
    Process& translator = *m_state.translator;
    translator.resume();  // first, so that it is not ended to free memory for itself
    const std::size_t memory = memory_for_start(static_cast<double>(translator.memory_limit()));
    if (memory > 0)
        translator.set_memory_limit(memory);
    m_state.log.info("resumed the translation" + limits_text(std::numeric_limits<double>::infinity(), memory));
}

// The address space that the live processes may take, by their limits.
std::size_t Schedule::memory_held() const
{
    std::size_t held = 0;
    for (const Run& r : m_state.runs)
        if (r.child && r.child->running())
            held += r.child->memory_limit();
    if (m_state.translator && m_state.translator->running())
        held += m_state.translator->memory_limit();
    return held;
}

// The memory limit of a process that starts, or resumes holding `floor`
// MiB: its share, or what the others leave of the limit when that is less.
// When that leaves it less than half its share, suspended processes are
// ended, the largest first, until it does not. 0: no limit.
std::size_t Schedule::memory_for_start(double floor)
{
    const std::size_t share = child_memory();
    const std::size_t limit = m_state.options.memory_limit;
    if (!takes_turns() || limit == 0)
        return share;
    const auto own = static_cast<std::size_t>(floor);
    for (;;) {
        const std::size_t others = memory_held() - std::min(memory_held(), own);
        const std::size_t left = limit > others ? limit - others : 0;
        const std::size_t memory = std::min(share, left);
        if (memory >= std::max(share / 2, own) || !free_memory())
            return std::max(memory, own);
    }
}

// Ends the suspended process that holds the most memory: a method's search,
// which starts again at its next turn, or the translation, which starts
// again when a method needs it. False when none is suspended.
bool Schedule::free_memory()
{
    Run* largest = nullptr;
    for (Run& r : m_state.runs)
        if (r.stage == Stage::SUSPENDED && r.resume_stage == Stage::SEARCHING && r.child->running() &&
            (!largest || r.child->memory_limit() > largest->child->memory_limit()))
            largest = &r;
    std::unique_ptr<Process>& translator = m_state.translator;
    const bool suspended_translator = translator && translator->running() && translator->suspended() &&
                                      (!largest || translator->memory_limit() > largest->child->memory_limit());
    if (suspended_translator) {
        m_state.log.info(
            "ended the suspended translation, to free its memory; it starts again when a method needs it");
        translator->kill(false);
        while (!translator->reap())
            m_state.runner.wait(0.01);
        translator.reset();
        m_state.translation_state = TranslationState::NONE;
        return true;
    }
    if (!largest)
        return false;
    m_state.log.info("ended " + std::string(largest->method->name) +
                     ", suspended, to free its memory; it starts again from the beginning at its next turn");
    m_state.end_child(*largest);
    largest->stage = Stage::WAITING;
    largest->waits_again = true;
    largest->paused += m_state.runner.now() - largest->suspended_at;
    largest->suspended_at = m_state.runner.now();
    return true;
}

std::size_t Schedule::child_memory() const
{
    const std::size_t sharing = std::min<std::size_t>(m_state.options.jobs, m_state.options.methods.size());
    return m_state.options.memory_limit / std::max<std::size_t>(sharing, 1);
}

Limits Schedule::limits(double deadline)
{
    Limits limits = Limits::until(deadline, m_state.runner.now(), memory_for_start());
    // Taking turns, a process's limit changes with what the suspended ones
    // hold, up to its share.
    if (takes_turns())
        limits.memory_ceiling_mib = child_memory();
    return limits;
}

void Schedule::enforce_deadlines()
{
    const double t = m_state.runner.now();
    if (m_state.translation_state == TranslationState::RUNNING && t >= m_state.deadline)
        m_state.translator->kill(true);
    for (Run& r : m_state.runs) {
        if (t < r.child_deadline)
            continue;
        if (r.stage == Stage::SEARCHING || r.stage == Stage::VALIDATING || r.stage == Stage::REDUCING) {
            r.child->kill(true);
        } else if (r.stage == Stage::TRANSLATING) {
            const bool needed = std::any_of(m_state.runs.begin(), m_state.runs.end(), [](const Run& other) {
                return other.stage == Stage::AWAITING_TRANSLATION;
            });
            if (!needed)
                m_state.translator->kill(true);
            r.peak_mib = std::max(r.peak_mib, m_state.translator->memory_mib());
            m_state.finish(r, Outcome::TIME_OUT);
        }
    }
}

double time_share(double remaining, int weight, int waiting_weight)
{
    const int own = std::max(weight, 1);
    return waiting_weight > 0 ? remaining * own / (own + waiting_weight) : remaining;
}

}  // namespace confplan
