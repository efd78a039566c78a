// A lower bound on the length of every conformant plan, cheap next to a
// search: the landmark-cut estimate (tag_lm_cut.h) of the initial state of
// the classical problem of a small sample of complete initial states
// (sample_problem.h). A conformant plan is a plan for each initial state, so
// for the sample's problem too, and the estimate is admissible there.
//
// The sample grows as the sample method's does: a greedy search of the
// sample's problem, then an initial state from which its plan fails joins
// the sample, for a few rounds; the bound is the highest estimate met. A
// narrower sample problem (MAX_COMBINATIONS) gives no bound, since its plans
// may be longer than those of the sample.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/language/node.h"

#include <cstddef>

namespace dnf {

// The bound after at most `rounds` states join the sample (0: the first
// initial state alone); -1 when there is none (no exact sample problem, or
// the goal out of reach of the relaxation, which a plan found rules out).
long sample_lower_bound(const Domain& domain, const Node* init, std::size_t rounds);

}  // namespace dnf
