/*
 * Searches and checks in turn until a plan passes, the search runs dry or no new state turns up.
 * run() drives the loop: search() compiles the sample and returns a plan as action indices, the
 * SAT check tests it, and the initial states defeating it enlarge the sample for the next
 * search(). The time, state and expansion totals accumulate over the rounds.
 */
#include "dnfplan/samples/sample_planner.h"

#include "dnfplan/tags/tag_heuristic.h"
#include "dnfplan/tags/tag_lm_cut.h"
#include "dnfplan/tags/tag_problem.h"
#include "dnfplan/tags/tag_search.h"
#include "search/astar.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>

namespace dnf {

namespace {

// The steady clock never goes back, so the seconds are not negative when the system time is
// adjusted.
double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

SamplePlanner::SamplePlanner(const Domain& domain, const Node* init) : m_domain(domain), m_check(domain, init)
{
    // The sample gets its first state here, so the first round already has one copy of the
    // literals to search.
    m_sample.emplace_back();
    m_check.initial_state(m_sample.back());
}

SamplePlanner::Outcome SamplePlanner::run(std::vector<std::size_t>& plan)
{
    const ActionList& actions = *m_domain.get_actions();
    std::vector<const Action*> steps;
    CompleteState counterexample;
    std::vector<CompleteState> counterexamples;  // of a round, their storage kept for the next
    char outcome[48];
    // An initial state from which even the delete relaxation never reaches
    // the goal is a sample that no plan serves, found without a search.
    if (m_bound == 0) {
        const auto start = std::chrono::steady_clock::now();
        const bool dead = m_check.dead_initial_state(counterexample);
        m_check_seconds += since(start);
        if (dead) {
            // The witness replaces the whole sample, so sample() then holds just the state that
            // rules out a plan. No round has been counted yet.
            m_sample.assign(1, counterexample);
            if (m_progress)
                std::fprintf(stderr, "Sample round 0: an initial state from which the goal is out of reach, "
                                     "SAT check %.3f s: no plan for the sample.\n",
                             since(start));
            return Outcome::UNSOLVABLE;
        }
    }
    for (;;) {
        ++m_rounds;
        bool exact = true;
        // search() adds to the running total, so the difference is this round's share: 1.5 s
        // before and 2.0 s after report 0.5 s.
        const double searched = m_search_seconds;
        if (!search(plan, exact)) {
            // Under a bound, an exhausted search says nothing of longer plans.
            const bool proof = exact && m_bound == 0;
            // Exhausting an exact problem under a bound counts as proof only with A*. With no
            // bound this stays false, and UNSOLVABLE carries the proof instead.
            m_proven = exact && m_optimal && m_bound > 0;
            report(m_search_seconds - searched, 0, nullptr, false,
                   proof ? "no plan for the sample" : m_bound ? "no plan under the bound" : "no plan found");
            return proof ? Outcome::UNSOLVABLE : Outcome::NO_PLAN;
        }
        steps.clear();
        for (std::size_t a : plan)
            steps.push_back(&actions[a]);
        const auto start = std::chrono::steady_clock::now();
        // The vector may keep entries of an earlier round, so only its first `found` elements
        // belong to this one.
        std::size_t found = 0;
        const SatCheck::Verdict verdict = m_check.check(steps, counterexamples, m_counterexamples, found);
        const double checked = since(start);
        m_check_seconds += checked;
        // Even a 20-digit count needs only 37 characters with the terminator, which fits the
        // buffer of 48.
        if (found > 1)
            std::snprintf(outcome, sizeof outcome, "%zu counterexamples", found);
        report(m_search_seconds - searched, checked, &plan, exact && m_optimal,
               verdict.goal ? "valid" : found > 1 ? outcome : "a counterexample");
        if (verdict.goal) {
            m_proven = exact && m_optimal;
            return Outcome::PLAN;
        }
        // A narrower problem may find a plan that fails on the sample itself;
        // the search would then repeat unless some other state joins.
        const std::size_t before = m_sample.size();
        // Each state is compared only with those sampled before this round: with before = 3,
        // indices 0 to 2. The iterators are taken afresh on each pass because push_back may move
        // the storage.
        for (std::size_t i = 0; i < found; ++i)
            if (std::find(m_sample.begin(), m_sample.begin() + static_cast<std::ptrdiff_t>(before),
                          counterexamples[i]) == m_sample.begin() + static_cast<std::ptrdiff_t>(before))
                m_sample.push_back(counterexamples[i]);
        if (m_sample.size() == before)
            return Outcome::NO_PLAN;
    }
}

void SamplePlanner::report(double search_seconds, double check_seconds, const std::vector<std::size_t>* plan,
                           bool shortest, const char* outcome) const
{
    if (!m_progress)
        return;
    std::fprintf(stderr, "Sample round %zu: %zu initial state(s), search %.3f s", m_rounds, m_sample.size(),
                 search_seconds);
    if (plan)
        std::fprintf(stderr, ", %s of length %zu, SAT check %.3f s", shortest ? "shortest plan" : "plan", plan->size(),
                     check_seconds);
    std::fprintf(stderr, ": %s.\n", outcome);
}

bool SamplePlanner::search(std::vector<std::size_t>& plan, bool& exact)
{
    // The clock starts before the problem is built, so the search time includes compiling the
    // sample and setting up the heuristic.
    const auto start = std::chrono::steady_clock::now();
    TagProblem problem;
    exact = build_sample_problem(m_domain, m_sample, problem);
    TagHeuristic heuristic(problem);
    TagSpace space(problem);
    search::Result result;
    // The landmark-cut option matters only together with m_optimal; hill climbing and the weight
    // reach only the greedy branch below.
    if (m_optimal && m_lm_cut) {
        TagLmCut lm_cut(problem);
        TagLmCutEstimator estimator(space, lm_cut);
        result = search::astar(space, estimator, {.bound = m_bound});
    } else if (m_optimal) {
        TagMaxEstimator estimator(space, heuristic);
        result = search::astar(space, estimator, {.bound = m_bound});
    } else {
        TagEvaluator evaluator(space, heuristic);
        result = search_tag_space(space, evaluator, m_hill_climbing, {.bound = m_bound, .weight = m_weight});
    }
    // The plan is overwritten even when nothing was found, so the caller reads it only after a
    // true result.
    plan = result.plan;
    m_states += space.states();
    m_expansions += static_cast<std::size_t>(result.expansions);
    m_search_seconds += since(start);
    return result.found;
}

}  // namespace dnf
