// The stages of a method's run, from its start to its plan: the search, the
// wait for the translation, the validation and the reduction. Every plan is
// validated before it is taken. Unless the options say not to, a plan is
// reduced (reduction.h) where the translation can execute it: the reducer
// checks it first and checks what it leaves again as a whole; a plan it did
// not check, or could not reduce, climbs the validation ladder (ladder.h).
// Without --anytime and the improvement phase, the first plan validated
// wins and the other children are ended.
//
// pddl2al's translation is made once: it is the first stage of the methods
// that read it, and validation needs it; a plan found before it is ready
// waits for it.
#pragma once

#include <string>
#include <vector>

#include "confplan/anytime_policy.h"
#include "confplan/ladder.h"
#include "confplan/run_state.h"
#include "confplan/schedule.h"
#include "confplan/validator.h"

namespace confplan {

class StageMachine {
public:
    StageMachine(RunState& state, Schedule& schedule, AnytimePolicy& policy);

    // Starts the runs that the schedule gives a core.
    void start_waiting();
    void start_search(Run& run);
    // Takes the ends of the children that have ended; true when one had.
    bool reap();

private:
    void start(Run& run, double slice);
    void start_translation();
    bool launch(Run& run, const std::string& program, const std::vector<std::string>& args, const char* name,
                double deadline);
    void translation_ended();
    void search_ended(Run& run);
    bool read_plan(Run& run);
    void check_plan(Run& run);
    void start_validation(Run& run);
    void validation_ended(Run& run);
    void validation_failed(Run& run, const Checker& checker, const Verdict& verdict);
    void plan_validated(Run& run);
    void start_reduction(Run& run);
    void reduction_ended(Run& run);
    void keep_original(Run& run, const std::string& why);
    void accept(Run& run, std::string line, bool reduced);

    RunState& m_state;
    Schedule& m_schedule;
    AnytimePolicy& m_policy;
};

}  // namespace confplan
