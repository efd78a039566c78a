#include "confplan/anytime_policy.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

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

// "3 times the lower bound": the factor of far_above_bound, as the log says it.
std::string far_text()
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", IMPROVE_FAR_ABOVE_BOUND);
    return text;
}

}  // namespace

AnytimePolicy::AnytimePolicy(RunState& state, std::function<void(Run&)> start_search)
    : m_state(state), m_start_search(std::move(start_search)),
      m_best(state.options.anytime ? state.options.plan_file : "", state.options.costs)
{
}

bool AnytimePolicy::searching_on() const
{
    if (m_best.empty())
        return true;
    if (!m_best.improvable() || m_shortest)
        return false;
    if (m_state.options.anytime)
        return true;
    return m_improving && (m_state.runner.now() < m_improve_end || plan_on_its_way());
}

bool AnytimePolicy::improving() const { return m_state.options.anytime || m_improving; }

bool AnytimePolicy::too_late_to_start() const
{
    return m_improving && m_state.runner.now() + IMPROVE_LEAST_START_SECONDS >= m_improve_end;
}

double AnytimePolicy::phase_wake() const
{
    return m_improving && m_state.runner.now() < m_improve_end ? m_improve_end
                                                               : std::numeric_limits<double>::infinity();
}

// When the searches end: at the time limit, or at the end of the improvement phase.
double AnytimePolicy::search_end() const
{
    return m_improving ? std::min(m_state.deadline, m_improve_end) : m_state.deadline;
}

// Whether a plan found is still being validated or reduced.
bool AnytimePolicy::plan_on_its_way() const
{
    return std::any_of(m_state.runs.begin(), m_state.runs.end(), [](const Run& r) {
        return r.stage == Stage::VALIDATING || r.stage == Stage::REDUCING || r.stage == Stage::AWAITING_TRANSLATION;
    });
}

void AnytimePolicy::offer(Run& run, std::string line, bool reduced, std::size_t found_length)
{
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
    m_lower_bound = std::max(m_lower_bound, run.lower_bound);
    if (!m_state.options.anytime && first) {
        m_first_plan = m_best.measure() + " from " + std::string(run.method->name);
        m_first_run = &run;
        if (!m_state.options.improve) {
            m_state.log.info(line);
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
                    (file.empty() ? "" : written ? ", in " + file : "") + (taken ? end_extension() : "");
        m_state.log.info(line);
    }
    if (!written)
        m_state.log.error(file + ": the plan cannot be written");
    if (run.shortest && m_best.best_unless_shorter_than(found))
        proved_shortest(std::string(run.method->name) + " proved it a shortest plan");
    else if (improving() && m_lower_bound > 0 && m_best.best_unless_shorter_than(m_lower_bound))
        proved_shortest("no plan has fewer actions than the lower bound " + std::to_string(m_lower_bound) +
                        " of a sample of initial states");
    else
        restart_bounded();
}

// --anytime: no plan is shorter than the best one, so the run ends.
void AnytimePolicy::proved_shortest(const std::string& why)
{
    m_shortest = true;
    m_state.log.info("the plan of " + m_best.measure() + " is a " + (m_best.by_cost() ? "cheapest" : "shortest") +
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
void AnytimePolicy::restart_bounded()
{
    std::vector<Run>& runs = m_state.runs;
    if (m_best.empty() || !m_best.improvable() || m_best.bound() == 0 || m_state.runner.now() >= search_end())
        return;
    const bool waiting = m_improving && std::any_of(runs.begin(), runs.end(), [](const Run& r) {
        return r.stage == Stage::WAITING;
    });
    std::size_t free_cores = runs.size();  // with --anytime each ended method starts again on its own core
    std::vector<Run*> order;
    for (Run& r : runs)
        if (&r != m_first_run || !m_improving)
            order.push_back(&r);
    if (m_improving) {
        order.push_back(m_first_run);
        const auto busy =
            std::count_if(runs.begin(), runs.end(), [this](const Run& r) { return m_state.active(r); });
        free_cores =
            m_state.options.jobs - std::min<std::size_t>(m_state.options.jobs, static_cast<std::size_t>(busy));
    }
    const std::size_t bound = m_best.bound();
    for (Run* run : order) {
        Run& r = *run;
        if (!r.method->takes_bound || m_state.runner.now() >= r.deadline)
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
        m_state.end_child(r);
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

// The first plan is taken: the improvement phase runs from when it was
// found, for a share of the time it took.
void AnytimePolicy::begin_improvement(const Run& run, const std::string& line)
{
    // Nothing to improve with: every method has ended, and none can start again below the plan.
    const bool could = std::any_of(m_state.runs.begin(), m_state.runs.end(), [](const Run& r) {
        return r.stage != Stage::DONE || (r.restart && r.method->takes_bound);
    });
    if (!m_best.improvable() || !could) {
        m_state.log.info(line);
        return;
    }
    m_improving = true;
    const double found_after = run.found_at - m_state.start;
    const double remaining = m_state.deadline - run.found_at;
    PhaseLength phase = improvement_phase(found_after, remaining, m_best.best().plan.size(), m_lower_bound);
    // No lower bound judges a plan of non-deterministic effects (the sample's
    // bound reads deterministic ones): such a problem gets the extended phase.
    const bool unjudged = m_state.options.nondeterministic && m_lower_bound == 0;
    if (unjudged)
        phase = {std::max(phase.seconds, extended_seconds(remaining)), true};
    const double seconds = phase.seconds;
    m_base_end = run.found_at + improvement_seconds(found_after, remaining);
    m_improve_end = run.found_at + seconds;
    const double left = m_improve_end - m_state.runner.now();
    const std::string why = unjudged ? " (extended: no lower bound judges a plan of non-deterministic effects)"
                            : phase.extended ? " (extended: more than " + far_text() + " times the lower bound " +
                                                   std::to_string(m_lower_bound) + " of a sample of initial states)"
                                             : "";
    if (left > 0)
        m_state.log.info(line + "; looking for a shorter plan for " + seconds_text(left) + " s more" + why);
    else
        m_state.log.info(line + "; the improvement phase of " + seconds_text(seconds) +
                         " s after it was found is over");
}

// A plan of an extended phase taken: once the best plan is no longer far
// above the lower bound, the phase ends where it would have without the
// extension (or now). The log's words for it, or "".
std::string AnytimePolicy::end_extension()
{
    if (!m_improving || m_improve_end <= m_base_end || m_lower_bound == 0 ||
        far_above_bound(m_best.best().plan.size(), m_lower_bound))
        return "";
    m_improve_end = std::max(m_base_end, m_state.runner.now());
    return "; within " + far_text() + " times the lower bound " + std::to_string(m_lower_bound) +
           ", the improvement phase is no longer extended";
}

// In the improvement phase, once no method waits for a core, the methods
// that ended with a plan start again below the best one on the free cores.
void AnytimePolicy::restart_when_free()
{
    if (!m_improving || m_state.runner.now() >= m_improve_end)
        return;
    if (std::any_of(m_state.runs.begin(), m_state.runs.end(), [](const Run& r) { return r.stage == Stage::WAITING; }))
        return;
    restart_bounded();
}

// The end of the improvement phase, once it is over: the searches end;
// plans found and on their way to validation are still waited for, but not
// those of at least the best plan's bound, which cannot be better (a long
// plan that a fast method found while the first was being validated may
// take longer to reduce and validate than the whole run so far).
void AnytimePolicy::end_improvement()
{
    if (!m_improving || m_state.runner.now() < m_improve_end)
        return;
    const std::size_t bound = m_best.bound();
    for (Run& r : m_state.runs) {
        const bool searching =
            r.stage == Stage::SEARCHING || r.stage == Stage::TRANSLATING || r.stage == Stage::SUSPENDED;
        const bool no_shorter = (r.stage == Stage::VALIDATING || r.stage == Stage::REDUCING ||
                                 r.stage == Stage::AWAITING_TRANSLATION) &&
                                bound > 0 && r.plan.size() >= bound;
        if (!searching && !no_shorter)
            continue;
        m_state.end_child(r);
        m_state.finish(r, Outcome::STOPPED,
                       searching ? "the improvement phase is over"
                                 : "the improvement phase is over, and its plan of " +
                                       std::to_string(r.plan.size()) + " actions is no better than the plan of " +
                                       m_best.measure());
    }
}

// The improvement phase: which plan the run reports, and why.
void AnytimePolicy::report_choice()
{
    if (!m_improving || m_best.empty())
        return;
    const FoundPlan& best = m_best.best();
    const std::string chosen = "the plan of " + m_best.measure() + " from " + best.method;
    if (m_shortest)
        m_state.log.info("reported " + chosen + ", proven best");
    else if (m_offered == 1)
        m_state.log.info("reported " + chosen + ": no other plan was validated in the improvement phase");
    else if (!m_improved)
        m_state.log.info("reported " + chosen + ", the first: none of the " + std::to_string(m_offered - 1) +
                         " validated after it is " + (m_best.by_cost() ? "cheaper" : "shorter"));
    else
        m_state.log.info("reported " + chosen + ", the " + (m_best.by_cost() ? "cheapest" : "shortest") + " of " +
                         std::to_string(m_offered) + " validated plans (the first: " + m_first_plan + ")");
}

// --anytime: the run's search starts again below `bound`, with its weight or
// for a shortest one.
void AnytimePolicy::search_again(Run& run, std::size_t bound)
{
    m_state.log.info(std::string(run.method->name) + ": searching again for a plan shorter than " +
                     std::to_string(bound) + (run.weight > 0 ? " with weight " + std::to_string(run.weight) : "") +
                     (run.optimal ? ", for a shortest one" : ""));
    m_start_search(run);
}

double improvement_seconds(double found_after, double remaining)
{
    return std::clamp(std::min(found_after * IMPROVE_SHARE_OF_SEARCH, remaining * IMPROVE_SHARE_OF_REMAINING), 0.0,
                      IMPROVE_MOST_SECONDS);
}

bool far_above_bound(std::size_t length, std::size_t lower_bound)
{
    return lower_bound > 0 && static_cast<double>(length) > IMPROVE_FAR_ABOVE_BOUND * static_cast<double>(lower_bound);
}

double extended_seconds(double remaining)
{
    return std::min({IMPROVE_EXTENDED_SECONDS, remaining * IMPROVE_SHARE_OF_REMAINING, IMPROVE_MOST_SECONDS});
}

PhaseLength improvement_phase(double found_after, double remaining, std::size_t length, std::size_t lower_bound)
{
    const double base = improvement_seconds(found_after, remaining);
    if (!far_above_bound(length, lower_bound))
        return {base, false};
    const double extended = extended_seconds(remaining);
    return extended > base ? PhaseLength{extended, true} : PhaseLength{base, false};
}

}  // namespace confplan
