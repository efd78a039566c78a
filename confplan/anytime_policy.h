// Which plans the run takes after the first, and when it stops looking.
//
// Without --anytime, a short improvement phase follows the first validated
// plan (unless the options turn it off): it lasts a share of the time the
// first plan took to find (improvement_seconds), counted from when it was
// found, so that it overlaps the first plan's reduction. Within it the
// portfolio runs as --anytime does, but the method of the first plan starts
// again only when no method that has not run yet waits for a core, and a
// method starts again only on a free core.
// A plan as short as a lower bound is a shortest one, and ends the phase.
// At its end the searches are ended; a plan already found, being validated
// or reduced, is still waited for and may replace a longer one.
//
// With --anytime the methods run on to the time limit after the first plan:
// every plan is validated and reduced, the shortest is kept (best_plan.h),
// and a method that takes a bound starts again, with the length of the
// shortest plan as its bound, whenever it ends with a plan or a shorter plan
// is found while it searches; one that takes a weight starts again after
// each plan with the next lower weight. A bounded search that ends without a
// plan is not started again.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "confplan/best_plan.h"
#include "confplan/run_state.h"

namespace confplan {

class AnytimePolicy {
public:
    // `start_search` starts a run's search again, as its bound and weight say.
    AnytimePolicy(RunState& state, std::function<void(Run&)> start_search);

    // Whether the run goes on: until the first plan; with --anytime until
    // no shorter plan can be; in the improvement phase until its end, and
    // then while a plan found is still on its way.
    bool searching_on() const;
    // Whether the portfolio looks for shorter plans after the first: with
    // --anytime, or in the improvement phase.
    bool improving() const;
    bool in_phase() const { return m_improving; }
    // In the improvement phase: too little of it is left for a start.
    bool too_late_to_start() const;
    // The end of the improvement phase while it runs; infinity otherwise.
    double phase_wake() const;
    double search_end() const;

    // The run's plan is valid and final (of `found_length` as found): it
    // is offered as the run's plan, with `line` logged.
    void offer(Run& run, std::string line, bool reduced, std::size_t found_length);
    void restart_when_free();
    void end_improvement();
    void report_choice();
    void search_again(Run& run, std::size_t bound);
    void proved_shortest(const std::string& why);

    const BestPlan& best() const { return m_best; }
    bool shortest() const { return m_shortest; }

private:
    bool plan_on_its_way() const;
    void begin_improvement(const Run& run, const std::string& line);
    std::string end_extension();
    void restart_bounded();

    RunState& m_state;
    std::function<void(Run&)> m_start_search;
    BestPlan m_best;
    bool m_shortest = false;  // --anytime: the best plan is proven a shortest one
    // The improvement phase: under way (from the first plan taken), its end,
    // and the plans offered in it, the first one included.
    bool m_improving = false;
    double m_improve_end = std::numeric_limits<double>::infinity();
    double m_base_end = 0;          // the end it would have without the extension
    std::size_t m_lower_bound = 0;  // the highest that a run reported with its plan; 0: none
    std::size_t m_offered = 0;
    bool m_improved = false;   // a plan of the phase replaced the first
    std::string m_first_plan;  // "length 186 from tags": the first plan taken
    Run* m_first_run = nullptr;  // its run
};

// The improvement phase after a first plan found `found_after` seconds into
// the run, with `remaining` seconds of the time limit left then (infinite
// without one): half of `found_after`, at most a quarter of `remaining` and
// at most IMPROVE_MOST_SECONDS.
double improvement_seconds(double found_after, double remaining);
constexpr double IMPROVE_SHARE_OF_SEARCH = 0.5;
constexpr double IMPROVE_SHARE_OF_REMAINING = 0.25;
constexpr double IMPROVE_MOST_SECONDS = 10;
// The improvement phase after a first plan of `length` steps, with
// `lower_bound` (0: none) below every plan: improvement_seconds, but while
// the plan is far above the bound (far_above_bound) at least
// IMPROVE_EXTENDED_SECONDS, at most a quarter of `remaining`; `extended`
// tells whether that made it longer.
struct PhaseLength {
    double seconds = 0;
    bool extended = false;
};
PhaseLength improvement_phase(double found_after, double remaining, std::size_t length, std::size_t lower_bound);
// The extended phase: IMPROVE_EXTENDED_SECONDS, at most a quarter of
// `remaining` and at most IMPROVE_MOST_SECONDS.
double extended_seconds(double remaining);
// A plan more than IMPROVE_FAR_ABOVE_BOUND times a known lower bound.
bool far_above_bound(std::size_t length, std::size_t lower_bound);
constexpr double IMPROVE_FAR_ABOVE_BOUND = 3;
constexpr double IMPROVE_EXTENDED_SECONDS = 2;
// The initial states of the sample behind a child's lower bound (dnfplan --lower-bound).
constexpr unsigned LOWER_BOUND_STATES = 2;
// In the improvement phase no method starts with less of it left than this.
constexpr double IMPROVE_LEAST_START_SECONDS = 0.05;

}  // namespace confplan
