// The classical problem of a sample of complete initial states: one copy of
// the literals per sampled state, an action applicable when it is executable
// in every copy, its effects applied to every copy, and the goal holding in
// every copy. A plan of it is a plan for every sampled state.
//
// Literal l of copy c is fluent c * L + l (L the domain's literal count);
// both polarities are fluents, since conditions read negative literals.
// The problem is written in the form the tag search reads (tag_problem.h),
// whose search and relaxed-plan heuristic then solve it.
//
// An action whose condition is a choice (several executability conditions,
// or an impossibility condition, which some literal must falsify) becomes
// one compiled action per combination of choices over the copies; beyond
// MAX_COMBINATIONS, the same choice in every copy, and the problem is then
// narrower than the sample's. So it is when an action's effects may make a
// fluent true and false at once (the last one decides in the SAT check,
// while the compiled problem would clear both literals). On a narrower
// problem an exhausted search proves nothing.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/tags/tag_problem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dnf {

// A complete state: per fluent, 1 true or 0 false.
using CompleteState = std::vector<std::int8_t>;

// The most compiled actions one action may become.
inline constexpr std::size_t MAX_COMBINATIONS = 64;

// Builds the problem of the sample into `problem`; false when it is narrower
// than the sample's (see above).
bool build_sample_problem(const Domain& domain, const std::vector<CompleteState>& sample, TagProblem& problem);

}  // namespace dnf
