// The landmark-cut estimate (relaxation/lm_cut.h) on a compiled problem
// (tag_problem.h), for the optimal search of a sample's problem.
//
// Its relaxed task is that of the max value (tag_heuristic.h): every
// conditional effect that adds something is a unit of its own, needing the
// action's condition and the effect's, at the cost of its compiled action,
// 1, which the cuts share among that action's units; merges and the steps
// from K l to its K l/t cost nothing. Each goal clause is a fact reached from
// any of its literals at no cost, and the goal a fact needing every clause.
// Like the max value, it is a lower bound on the actions of a plan from the
// state when the compilation is exact (no tags), and at least the max value.
#pragma once

#include "dnfplan/tags/tag_heuristic.h"
#include "dnfplan/tags/tag_problem.h"
#include "dnfplan/tags/tag_search.h"
#include "relaxation/lm_cut.h"
#include "relaxation/relaxed_task.h"

#include <memory>
#include <vector>

namespace dnf {

class TagLmCut {
public:
    using Value = TagHeuristic::Value;
    static constexpr Value DEAD_END = TagHeuristic::DEAD_END;

    explicit TagLmCut(const TagProblem& problem);

    // The estimate of a state, or DEAD_END.
    Value value(const Word* state);
    // Those of the last value: the first round's max value and the cuts found.
    Value max_value() const { return m_lm_cut->max_value(); }
    std::size_t cuts() const { return m_lm_cut->cuts(); }

private:
    const TagProblem& m_problem;
    relaxation::RelaxedTask m_task;
    relaxation::Fact m_goal = 0;
    std::unique_ptr<relaxation::LmCut> m_lm_cut;
    std::vector<relaxation::Fact> m_facts;  // the state's, per value
};

// The landmark-cut estimate of an optimal search (search/astar.h).
class TagLmCutEstimator {
public:
    using Value = TagLmCut::Value;
    static constexpr Value DEAD_END = TagLmCut::DEAD_END;

    TagLmCutEstimator(const TagSpace& space, TagLmCut& lm_cut) : m_space(space), m_lm_cut(lm_cut) {}

    Value estimate(TagSpace::Node id) { return m_lm_cut.value(m_space.state(id)); }

private:
    const TagSpace& m_space;
    TagLmCut& m_lm_cut;
};

}  // namespace dnf
