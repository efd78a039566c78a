/*
 * Alternates estimating and searching to raise a lower bound on plan length. Each round compiles
 * the sample into a classical problem, takes its landmark-cut estimate, then searches for a plan
 * whose failing initial state joins the sample. The problem and its search are rebuilt every
 * round, while the sample and the SAT check last for the whole call.
 */
#include "dnfplan/samples/lower_bound.h"

#include "dnfplan/check/sat_check.h"
#include "dnfplan/samples/sample_problem.h"
#include "dnfplan/tags/tag_heuristic.h"
#include "dnfplan/tags/tag_lm_cut.h"
#include "dnfplan/tags/tag_search.h"

#include <algorithm>
#include <vector>

namespace dnf {

long sample_lower_bound(const Domain& domain, const Node* init, std::size_t rounds)
{
    const ActionList& actions = *domain.get_actions();
    SatCheck check(domain, init);
    std::vector<CompleteState> sample(1);
    check.initial_state(sample.back());
    long bound = -1;
    std::vector<const Action*> steps;
    for (std::size_t round = 0;; ++round) {
        TagProblem problem;
        if (!build_sample_problem(domain, sample, problem))
            return bound;
        TagSpace space(problem);
        const TagSpace::Node root = space.initial().node;
        TagLmCut lm_cut(problem);
        const TagLmCut::Value value = lm_cut.value(space.state(root));
        if (value == TagLmCut::DEAD_END)
            return -1;
        bound = std::max(bound, static_cast<long>(value));
        // The estimate precedes this test, so rounds = 2 allows three estimates but at most two
        // searches.
        if (round == rounds)
            return bound;
        // The next state: one from which a plan of the sample fails.
        TagHeuristic heuristic(problem);
        TagEvaluator evaluator(space, heuristic);
        space.forget();
        const search::Result result = search_tag_space(space, evaluator, true, {});
        if (!result.found)
            return bound;
        steps.clear();
        for (std::size_t a : result.plan)
            steps.push_back(&actions[a]);
        CompleteState counterexample;
        // A state already in the sample would give the next round the same problem again.
        if (check.check(steps, &counterexample).goal ||
            std::find(sample.begin(), sample.end(), counterexample) != sample.end())
            return bound;
        sample.push_back(counterexample);
    }
}

}  // namespace dnf
