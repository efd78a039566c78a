// What the classes of a portfolio run share: the options, the runs of the
// methods (one per method, in the order of the schedule, created once, so a
// pointer to one stays valid for the whole run), pddl2al's translation, the
// run's clock and deadline, the log and the record. The schedule, the stage
// machine, the anytime policy and the report each take it by reference; the
// Portfolio owns it.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "confplan/ladder.h"
#include "confplan/method.h"
#include "confplan/outcome.h"
#include "confplan/process.h"
#include "confplan/report.h"
#include "confplan/translation.h"

namespace confplan {

class ActionCosts;

struct PortfolioOptions {
    std::vector<const Method*> methods;  // in the order of the schedule
    unsigned jobs = 1;
    double time_limit = 0;         // seconds for the whole run; 0: none
    std::size_t memory_limit = 0;  // MiB for all children together; 0: none
    bool memory_limit_given = true;  // asked for (--memory-limit), not the default
    // An action has non-deterministic effects, which the translation cannot
    // express: its methods do not run, and approxplan -c validates plans.
    bool nondeterministic = false;
    bool reduce = true;    // reduce the validated plan
    bool anytime = false;  // go on to the time limit for shorter plans
    bool improve = false;  // without --anytime: the improvement phase after the first plan
    std::string plan_file;  // --anytime: the FILE of FILE.1, FILE.2, ...; empty: none
    // The problem's action costs: with (:metric minimize (total-cost)) the
    // cheapest plan is kept rather than the shortest. Null: unit costs.
    const ActionCosts* costs = nullptr;
};

enum class Stage { WAITING, TRANSLATING, SEARCHING, AWAITING_TRANSLATION, VALIDATING, REDUCING, SUSPENDED, DONE };
enum class TranslationState { NONE, RUNNING, READY, FAILED };

// One method's run: its stage, its child, its plan and how it was checked.
struct Run {
    const Method* method = nullptr;
    Stage stage = Stage::WAITING;
    std::unique_ptr<Process> child;  // the search, then the validation
    std::string dir;
    double started = 0;
    double deadline = 0;        // the end of the method's share of the time
    double child_deadline = 0;  // the end of what runs now
    double seconds = 0;         // from start to end
    double peak_mib = 0;
    Ladder ladder;
    std::size_t executed = 0;  // steps handed to the validation
    Outcome outcome = Outcome::NOT_RUN;
    std::string message;
    std::vector<std::string> plan;  // PDDL forms
    // While the reduced plan is validated: the plan validated before.
    std::vector<std::string> original;
    std::string validated_by;  // " by approxplan -c" when a checker of the PDDL problem decided
    bool validated = false;    // the plan passed the ladder (not only the reducer's own check)
    std::string not_reduced;   // why a reduction before the validation gave nothing
    std::size_t bound = 0;     // the search's --bound; 0: none
    unsigned weight = 0;       // the search's --weight; 0: none
    bool optimal = false;      // the search runs with --optimal
    bool wide = false;         // the search runs a wide build of its planner
    bool shortest = false;     // its search said that its plan is a shortest one
    std::size_t plans = 0;     // plans taken from it
    bool restart = false;      // --anytime: its last search ended with a plan
    double found_at = 0;       // when its search last ended with a plan
    // No plan is shorter: the child's "lower_bound" of a sample of initial
    // states (dnfplan --lower-bound); 0: none reported.
    std::size_t lower_bound = 0;
    // Taking turns without a time limit: the slices it has had, the end
    // of the one it has now, its place in the queue of turns (creation
    // order first, then the order in which slices ended), the stage it
    // was suspended in, and the seconds it spent suspended.
    unsigned turns = 0;
    double slice_end = std::numeric_limits<double>::infinity();
    std::size_t queued = 0;
    Stage resume_stage = Stage::WAITING;
    double suspended_at = 0;
    double paused = 0;
    bool whole_share = false;  // it ran out of a limit cut below its share, and starts again with all of it
    bool waits_again = false;  // it ran, and waits to start again from the beginning
};

struct RunState {
    // Makes the scratch folders of the runs and of the translation.
    RunState(const PortfolioOptions& run_options, const Programs& run_programs, const std::string& scratch_dir,
             const Log& run_log, RunRecord& run_record, ProcessRunner& process_runner);

    // Whether the run holds a core: it has started and neither waits nor is suspended.
    bool active(const Run& run) const;
    // Ends the run with `outcome`, logged unless it is a plan.
    void finish(Run& run, Outcome outcome, const std::string& message = "");
    void end_child(Run& run);
    void stop_others(const Run& run);
    // Ends every child at once and collects them; the runs that had begun end STOPPED.
    void abandon();
    double running_seconds(const Run& run) const;
    bool memory_limited(const Process& child) const;
    bool translation_usable() const;
    std::string reduction_obstacle() const;

    PortfolioOptions options;
    Programs programs;
    std::string scratch;
    std::string problem;      // the rewritten problem file
    std::string translation;  // pddl2al's output
    const Log& log;
    RunRecord& record;
    ProcessRunner& runner;
    std::vector<Run> runs;
    std::unique_ptr<Process> translator;
    TranslationState translation_state = TranslationState::NONE;
    Outcome translation_outcome = Outcome::NOT_RUN;
    std::string translation_message;
    Translation map;
    double start = 0;
    double deadline = std::numeric_limits<double>::infinity();
};

}  // namespace confplan
