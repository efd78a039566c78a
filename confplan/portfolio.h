// The portfolio: the methods (method.h) run as child processes, up to `jobs`
// at once, each in a directory of its own under the run's scratch directory,
// under its share of the time and memory limits. Every plan is validated
// before it is taken: the first one validated wins and the other children
// are ended. Unless the options say not to, a plan is reduced (reduction.h)
// where the translation can execute it: the reducer checks it first and
// checks what it leaves again as a whole; a plan it did not check, or could
// not reduce, climbs the validation ladder (ladder.h).
//
// Without --anytime, a short improvement phase follows the first validated
// plan (unless the options turn it off): it lasts a share of the time the
// first plan took to find (improvement_seconds), counted from when it was
// found, so that it overlaps the first plan's reduction. Within it the
// portfolio runs as --anytime does, but the method of the first plan starts
// again only when no method that has not run yet waits for a core, and a
// method starts again only on a free core.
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
//
// The time limit is the whole run's. With two or more jobs a method that
// keeps its core (exact) runs to the end. Other methods that start while
// others wait for a core get a share of the remaining time by their weights;
// a method that starts with no weighted method waiting gets all of it. The
// memory limit is split evenly among the children that may run at once.
//
// Without a time limit no method may hold a core for ever: while methods
// wait, the searches take turns (round robin, in the order of the
// schedule), each for a slice that doubles at each of its turns (1 s, 2 s,
// 4 s, ...). A search whose slice ends is suspended (SIGSTOP) and resumed
// where it stood at its next turn (SIGCONT), so nothing is lost; one that
// waits for the translation gives up its core the same way, and the
// translation is suspended while no one waits for it. A method that keeps
// its core keeps it here too, with two or more jobs. A suspended process
// keeps its memory, so the memory limit holds for all of them together:
// each process has a share of what the others do not hold (a suspended one
// holds the address space it had), and when that leaves a new one less than
// half its share, the suspended process holding the most is ended, to start
// again from the beginning at its next turn. A search that runs out of a
// limit cut so starts again at its next turn with its whole share.
// pddl2al's translation is made once: it is the first stage of the methods
// that read it, and validation needs it; a plan found before it is ready
// waits for it.
//
// The processes come from a ProcessRunner, which also keeps the time, so the
// stage machine runs the same on scripted processes in tests.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "confplan/best_plan.h"
#include "confplan/ladder.h"
#include "confplan/method.h"
#include "confplan/outcome.h"
#include "confplan/process.h"
#include "confplan/report.h"
#include "confplan/translation.h"
#include "confplan/validator.h"

namespace confplan {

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

class Portfolio {
public:
    Portfolio(const PortfolioOptions& options, const Programs& programs, const std::string& scratch, const Log& log,
              RunRecord& record, ProcessRunner& runner);

    // Runs the methods until a validated plan or the end of all of them;
    // returns the run's status and fills the record.
    Status run();

    // Ends every child at once (a signal to confplan); run() then returns.
    void abandon();

private:
    enum class Stage { WAITING, TRANSLATING, SEARCHING, AWAITING_TRANSLATION, VALIDATING, REDUCING, SUSPENDED, DONE };
    enum class TranslationState { NONE, RUNNING, READY, FAILED };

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
        bool shortest = false;     // its search said that its plan is a shortest one
        std::size_t plans = 0;     // plans taken from it
        bool restart = false;      // --anytime: its last search ended with a plan
        double found_at = 0;       // when its search last ended with a plan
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

    bool searching_on() const;
    bool step();
    void start_waiting();
    void start(Run& run, double slice);
    void start_search(Run& run);
    void start_translation();
    void start_validation(Run& run);
    bool launch(Run& run, const std::string& program, const std::vector<std::string>& args, const char* name,
                double deadline);
    // Takes the ends of the children that have ended; true when one had.
    bool reap();
    void translation_ended();
    void search_ended(Run& run);
    bool read_plan(Run& run);
    void validation_ended(Run& run);
    void validation_failed(Run& run, const Checker& checker, const Verdict& verdict);
    void check_plan(Run& run);
    void plan_validated(Run& run);
    std::string reduction_obstacle() const;
    void start_reduction(Run& run);
    void reduction_ended(Run& run);
    void keep_original(Run& run, const std::string& why);
    void accept(Run& run, std::string line, bool reduced);
    void restart_bounded();
    bool improving() const;
    double search_end() const;
    bool plan_on_its_way() const;
    void begin_improvement(const Run& run, const std::string& line);
    void restart_when_free();
    void end_improvement();
    void report_choice();
    void search_again(Run& run, std::size_t bound);
    void proved_shortest(const std::string& why);
    void stop_others(const Run& run);
    void end_child(Run& run);
    void finish(Run& run, Outcome outcome, const std::string& message = "");
    void enforce_deadlines();
    void report_progress();
    void fill_record();
    Status status() const;
    std::string reasons_not_for_input() const;
    bool active(const Run& run) const;
    bool memory_limited(const Process& child) const;
    bool holds_core(const Run& run) const;
    bool takes_turns() const;
    double slice(const Run& run) const;
    double running_seconds(const Run& run) const;
    void take_turns();
    void suspend(Run& run);
    void resume(Run& run);
    bool translator_needed() const;
    void suspend_translator();
    void resume_translator();
    std::size_t memory_held() const;
    std::size_t memory_for_start(double floor = 0);
    bool free_memory();
    bool translation_usable() const;
    std::size_t child_memory() const;
    Limits limits(double deadline);

    PortfolioOptions m_options;
    Programs m_programs;
    std::string m_scratch;
    std::string m_problem;      // the rewritten problem file
    std::string m_translation;  // pddl2al's output
    const Log& m_log;
    RunRecord& m_record;
    ProcessRunner& m_runner;
    std::vector<Run> m_runs;
    std::unique_ptr<Process> m_translator;
    TranslationState m_translation_state = TranslationState::NONE;
    Outcome m_translation_outcome = Outcome::NOT_RUN;
    std::string m_translation_message;
    Translation m_map;
    double m_start = 0;
    double m_deadline = std::numeric_limits<double>::infinity();
    double m_next_progress = 0;
    BestPlan m_best;
    bool m_shortest = false;  // --anytime: the best plan is proven a shortest one
    // The improvement phase: under way (from the first plan taken), its end,
    // and the plans offered in it, the first one included.
    bool m_improving = false;
    double m_improve_end = std::numeric_limits<double>::infinity();
    std::size_t m_offered = 0;
    bool m_improved = false;   // a plan of the phase replaced the first
    std::string m_first_plan;  // "length 186 from tags": the first plan taken
    Run* m_first_run = nullptr;  // its run
    std::size_t m_turns_taken = 0;  // slices that ended while others waited: the queue's order
};

// The time a method of `weight` gets when it starts with `remaining` seconds
// left and methods of total weight `waiting_weight` still wait for a core: a
// share by weight, where a weight of 0 counts as 1 for the method itself.
double time_share(double remaining, int weight, int waiting_weight);

// The improvement phase after a first plan found `found_after` seconds into
// the run, with `remaining` seconds of the time limit left then (infinite
// without one): half of `found_after`, at most a quarter of `remaining` and
// at most IMPROVE_MOST_SECONDS.
double improvement_seconds(double found_after, double remaining);
constexpr double IMPROVE_SHARE_OF_SEARCH = 0.5;
constexpr double IMPROVE_SHARE_OF_REMAINING = 0.25;
constexpr double IMPROVE_MOST_SECONDS = 10;
// In the improvement phase no method starts with less of it left than this.
constexpr double IMPROVE_LEAST_START_SECONDS = 0.05;

// Seconds between progress lines for a running child.
constexpr double PROGRESS_INTERVAL = 10.0;

// Without a time limit: the first slice of a method's turns, in seconds;
// each later one is twice the one before.
constexpr double FIRST_SLICE = 1.0;

// The smallest address space, in MiB, in which a planner starts (its
// program and libraries mapped, its tables begun).
constexpr std::size_t SMALLEST_CHILD_MIB = 8;

}  // namespace confplan
