// Why a plan fails, for the report of --validate: the plan is simulated on
// the ground problem (pddl library grounding) from each initial state the
// problem allows, found by a search over its initial formula, each state
// complete (atoms the initial state does not mention are false), each action
// deterministic. The earliest failure over the states tried is told: the
// step, the action, the condition that fails as the file writes it (the
// first conjunct of the precondition or of the goal that fails, the action's
// parameters replaced by the step's objects), and the initial state it fails
// from, as the atoms true in it that the failing condition depends on
// (through the conditions of the effects that change them), among those the
// initial state leaves open.
//
// The search tries at most MAX_INITIAL_STATES initial states; beyond them,
// for a domain with derived predicates, or when the full grounding would
// exceed 200,000 ground actions and atoms, it tells nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "confplan/input.h"
#include "confplan/plan_reader.h"

namespace confplan {

inline constexpr std::size_t MAX_INITIAL_STATES = 4096;

// The explanation as lines of text ("" when none was found); the plan's
// actions are those of the plan file, which the input's check accepted.
std::string explain_failure(const PlanningInput& input, const std::vector<PlanAction>& plan);

}  // namespace confplan
