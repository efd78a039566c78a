// The method `samples`: plans for a growing sample of initial states.
//
// The sample starts with one initial state. Each round searches the
// classical problem of the sample (sample_problem.h) with the tag search's
// greedy best-first search and relaxed-plan heuristic (or A*, for a shortest
// plan), then checks the plan found with the SAT check (sat_check.h). A valid
// plan is the answer; a plan that fails from some initial state gets that
// state added to the sample, and the next round searches again. The answer
// is sound, since it passed the check, and the method is complete: every
// counterexample is an initial state the sample lacks (the plan works for all
// of the sample), and there are finitely many; when the search of an exact
// sample problem is exhausted, no plan works even for the sample, all of
// whose states are initial states, so the problem is unsolvable. Before the
// first round the SAT check is asked for an initial state from which the
// goal is out of reach even ignoring deletes (SatCheck::dead_initial_state):
// that state alone is a sample no plan serves.
//
// The sample and the SAT check (with its solver's learned clauses) are kept
// between rounds; each round's problem, heuristic and search are rebuilt.
// Ownership: the domain and the initial formula are not owned.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/check/sat_check.h"
#include "dnfplan/language/node.h"
#include "dnfplan/samples/sample_problem.h"

#include <cstddef>
#include <vector>

namespace dnf {

class SamplePlanner {
public:
    enum class Outcome {
        PLAN,        // a plan that passed the SAT check
        UNSOLVABLE,  // no plan works for the sample
        NO_PLAN,     // the search ended without a plan on a narrower problem, or under a bound
    };

    SamplePlanner(const Domain& domain, const Node* init);

    // Runs rounds until one of the outcomes; `plan` receives the plan as
    // indices of the domain's actions.
    Outcome run(std::vector<std::size_t>& plan);
    // Each round ends with a line on standard error: the sample's size, the
    // times in the search and in the SAT check, and what the round found.
    void set_progress(bool progress) { m_progress = progress; }
    // Each round's search looks only for plans of fewer than `bound` actions
    // (0: any plan). A round that ends without a plan then proves nothing,
    // and run() gives NO_PLAN.
    void set_bound(std::size_t bound) { m_bound = bound; }
    // Each round's search ordered by g + weight * h (0: greedy).
    void set_weight(unsigned weight) { m_weight = weight; }
    // Each round's search climbs first (search_tag_space).
    void set_hill_climbing(bool climb) { m_hill_climbing = climb; }
    // Each round's search is A* with the max value (search/astar.h): its
    // plan is a shortest one for the sample. Every plan of the problem
    // serves the sample, so a valid plan of an exact round is a shortest
    // plan of the problem, and under a bound, an exact round without a plan
    // proves that the problem has none of fewer actions.
    void set_optimal(bool optimal) { m_optimal = optimal; }
    // With set_optimal: A* with the landmark-cut estimate (tag_lm_cut.h),
    // at least the max value and still a lower bound, for fewer states.
    void set_lm_cut(bool lm_cut) { m_lm_cut = lm_cut; }
    // Each round that meets a failing plan adds up to `k` initial states
    // that defeat it (k >= 1): the SAT check's earliest-failing one, then
    // others it finds excluding those before (SatCheck::check).
    void set_counterexamples(std::size_t k) { m_counterexamples = k; }
    // After run(): whether its plan is a shortest one, or its NO_PLAN under
    // a bound a proof that none is shorter than the bound (see set_optimal).
    bool proven() const { return m_proven; }

    // The states sampled, in the order they were added.
    const std::vector<CompleteState>& sample() const { return m_sample; }
    std::size_t rounds() const { return m_rounds; }
    double search_seconds() const { return m_search_seconds; }
    double check_seconds() const { return m_check_seconds; }
    long solver_calls() const { return m_check.solver_calls(); }
    std::size_t states() const { return m_states; }
    long expansions() const { return m_expansions; }

private:
    // One round's search; false when it is exhausted.
    bool search(std::vector<std::size_t>& plan, bool& exact);

    // The line of a round that ended (see set_progress); `shortest`: its
    // plan is a shortest one for the sample (an exact problem searched by
    // A*), so no plan of the whole problem is shorter.
    void report(double search_seconds, double check_seconds, const std::vector<std::size_t>* plan, bool shortest,
                const char* outcome) const;

    const Domain& m_domain;
    bool m_progress = false;
    std::size_t m_bound = 0;
    unsigned m_weight = 0;
    bool m_hill_climbing = false;
    bool m_optimal = false;
    bool m_lm_cut = false;
    bool m_proven = false;
    std::size_t m_counterexamples = 1;
    SatCheck m_check;
    std::vector<CompleteState> m_sample;
    std::size_t m_rounds = 0;
    double m_search_seconds = 0;
    double m_check_seconds = 0;
    std::size_t m_states = 0;  // over every round
    long m_expansions = 0;     // likewise
};

}  // namespace dnf
