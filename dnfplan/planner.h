// The planner of dnfplan: one per run, built on a parsed domain and a timer.
//
// Planner::main builds the problem (the domain's literal table, actions and
// goal, then the initial belief state in DNF), then either searches for a
// conformant plan by greedy best-first search over belief states or executes
// a given action list, and reports statistics. The search is the default greedy one
// on the count of goal clauses holding everywhere, or, with SearchMethod::FF,
// the one on the relaxed-plan heuristic (ff_search.h).
//
// Ownership: the reader and the timer are not owned. The planner owns the
// domain, the state table (every interned state), the table of belief states
// met by the search (every one of them but the initial belief state, which
// is a member), the successor computation and, for SearchMethod::FF, the
// relaxed-plan heuristic. The open lists only point into the
// belief-state table. Everything is released with the planner.
#pragma once

#include "common/run_mode.h"
#include "dnfplan/belief/domain.h"
#include "dnfplan/ff/ff_search.h"
#include "dnfplan/check/parts_check.h"
#include "dnfplan/check/sat_check.h"
#include "dnfplan/belief/progression.h"
#include "dnfplan/language/reader.h"
#include "dnfplan/samples/sample_planner.h"
#include "dnfplan/ff/relaxed_plan.h"
#include "dnfplan/belief/state.h"
#include "dnfplan/belief/state_table.h"
#include "dnfplan/tags/tag_heuristic.h"
#include "dnfplan/tags/tag_problem.h"
#include "dnfplan/tags/tag_search.h"
#include "common/timer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace dnf {

using common::RawPlan;
using common::Task;
using common::Timer;

// Timer slots of the run phases.
enum TimerSlot { READ_SLOT = 0, BUILD_SLOT = 1, SEARCH_SLOT = 2 };

// The search: the default greedy one, greedy best-first on the relaxed-plan
// heuristic with preferred operators, or the search of the tag compilation,
// which is sound but not complete, or plans for a growing sample of initial
// states, each checked by the SAT check (sample_planner.h), complete.
enum class SearchMethod { GREEDY, FF, TAGS, SAMPLES };

class Planner {
public:
    Planner(const Reader* parsed, Timer* phases);
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    // Options (set from the command line before main runs).
    void set_task(Task task) { m_task = task; }
    void add_plan_action(const std::string& name) { m_plan.push_back(name); }
    // Where the plan found is written as a plan file (empty: nowhere).
    void set_plan_file(const std::string& path) { m_plan_file = path; }
    // The plan file whose actions are executed, in place of names given one
    // by one; its names are checked against the domain before execution.
    void set_executed_plan_file(const std::string& path) { m_executed_plan_file = path; }
    void set_search(SearchMethod method) { m_search = method; }
    SearchMethod search_method() const { return m_search; }
    // The searches of the search library look only for plans of fewer than
    // `bound` actions (0: any plan); one that ends without a plan then
    // proves nothing, and its status is EXIT_SEARCH_GAVE_UP.
    void set_bound(std::size_t bound) { m_bound = bound; }
    std::size_t bound() const { return m_bound; }
    // With --search tags or samples: the weight W of a search ordered by
    // g + W * h (0: greedy, by h).
    void set_weight(unsigned weight) { m_weight = weight; }
    unsigned weight() const { return m_weight; }
    // With --search samples: shortest plans (SamplePlanner::set_optimal).
    void set_optimal(bool optimal) { m_optimal = optimal; }
    // --preconditions-by-cases: an action is executable in a partial state
    // when each of its complete states satisfies some executability law.
    void set_preconditions_by_cases(bool by_cases) { m_preconditions_by_cases = by_cases; }
    bool optimal() const { return m_optimal; }
    // With --optimal: the landmark-cut estimate in place of the max value.
    void set_lm_cut(bool lm_cut) { m_lm_cut = lm_cut; }
    bool lm_cut() const { return m_lm_cut; }
    // With --search tags or samples: enforced hill-climbing before the
    // greedy search (search/hill_climbing.h).
    void set_hill_climbing(bool climb) { m_hill_climbing = climb; }
    bool hill_climbing() const { return m_hill_climbing; }
    // With --search samples: the initial states a round may add (0: not set, 1).
    void set_counterexamples(std::size_t k) { m_counterexamples = k; }
    std::size_t counterexamples() const { return m_counterexamples; }
    // An execution prints no belief states, only its actions and the verdict.
    void set_brief(bool brief) { m_brief = brief; }
    // An execution checks the plan condition by condition (parts_check.h),
    // without belief states; it prints what a brief execution prints.
    void set_by_parts(bool by_parts) { m_by_parts = by_parts; }
    // The plan file to reduce (plan_reduction.h) in place of a search, and
    // the seconds the reduction may take (0: no bound).
    void set_reduced_plan_file(const std::string& path) { m_reduced_plan_file = path; }
    void set_reduce_seconds(double seconds) { m_reduce_seconds = seconds; }
    // With the reduction: the reduced plan checked again as a whole.
    void set_check_reduced(bool check) { m_check_reduced = check; }
    // An execution asks a SAT solver whether some initial state defeats the
    // plan (sat_check.h); it prints what a brief execution prints.
    void set_by_sat(bool by_sat) { m_by_sat = by_sat; }
    // The exit status tells how a search ended (exit_status()).
    void set_result_status(bool result_status) { m_result_status = result_status; }
    // After a search that found a plan: the lower bound of a sample of up to
    // `states` initial states (lower_bound.h) goes into the result file as
    // the statistic "lower_bound" (0: none is computed).
    void set_lower_bound_states(std::size_t states) { m_lower_bound_states = states; }
    std::size_t lower_bound_states() const { return m_lower_bound_states; }

    // Builds the problem, then searches or executes, then prints statistics.
    bool main();
    // Phase times and table sizes.
    void print_statistics() const;
    // The run's exit status after main: EXIT_OK, or with set_result_status
    // and a search that found no plan, EXIT_NO_PLAN or EXIT_SEARCH_GAVE_UP.
    int exit_status() const;

private:
    // The initial belief state from the DNF of the initial formula.
    bool build_init();
    // The tag compilation, in place of the initial belief state; ends the
    // run when it is too large.
    void build_tags();
    // The search of the tag compilation.
    bool search_tags();
    // The method of samples; the status --result-status gives its end.
    int search_samples();
    // Best-first search from the initial belief state; prints the plan found
    // or "No plan was found.".
    bool search();
    // Expands the best belief state of the open list; true when a successor
    // satisfies the goal (the plan is then printed).
    bool explore_once();
    // The action names of the plan that reaches goal.
    static std::vector<std::string> plan_names(const CState& goal);
    // Prints the plan a search of the library found and writes the plan
    // file, or prints no_plan (under a bound, that no plan under it was found).
    void report(const search::Result& result, const char* no_plan) const;
    // "No plan of fewer than N actions was found.", N the bound.
    void report_no_plan_under_bound() const;
    // Prints a plan a search found and writes the plan file.
    void report_plan(const std::vector<std::string>& names) const;
    // Applies the actions of the given plan one by one, printing every belief
    // state; false when it stops at an unknown or inexecutable action.
    bool execute();
    // The same verdict by parts, or by the SAT check.
    bool execute_by_parts();
    // The result of an execution that went through all its `steps`.
    static void executed(std::size_t steps, bool goal);
    // Reduces the plan of the reduced plan file and reports what is left.
    void reduce();
    // The actions of the executed plan file, in m_plan; ends the run when the
    // file cannot be read or names an action the domain lacks.
    void read_executed_plan_file();
    // The statistic "lower_bound" of the result file (set_lower_bound_states).
    void note_lower_bound() const;
    // Writes the plan to the plan file, when one was asked for.
    void write_plan_file(const std::vector<std::string>& names) const;

    Task m_task = common::SEARCH;
    SearchMethod m_search = SearchMethod::GREEDY;
    RawPlan m_plan;
    std::string m_plan_file;
    std::string m_executed_plan_file;
    bool m_brief = false;
    bool m_by_parts = false;
    std::string m_reduced_plan_file;
    double m_reduce_seconds = 0;
    bool m_check_reduced = false;
    bool m_by_sat = false;
    bool m_result_status = false;
    std::size_t m_lower_bound_states = 0;
    std::size_t m_bound = 0;
    unsigned m_weight = 0;
    bool m_hill_climbing = false;
    std::size_t m_counterexamples = 0;
    bool m_optimal = false;
    bool m_lm_cut = false;
    bool m_preconditions_by_cases = false;
    int m_search_status = 0;  // how the search ended, as exit_status() tells it
    const Reader* m_reader;
    Timer* m_timer;
    Domain m_domain;
    StateTable m_states;
    CStateTable m_cstates;
    Progression m_progression;
    CState m_init_cstate;
    PriorityCStateQueue m_queue;
    int m_maxhvalue = -1;  // highest h-value reported by the search
    std::unique_ptr<RelaxedPlan> m_relaxed;  // SearchMethod::FF only
    std::unique_ptr<TagProblem> m_tags;      // SearchMethod::TAGS only
    std::unique_ptr<TagHeuristic> m_tag_heuristic;
    std::unique_ptr<TagSpace> m_tag_space;
    search::Result m_result;  // of the search of SearchMethod::FF or TAGS
    std::unique_ptr<SamplePlanner> m_samples;  // SearchMethod::SAMPLES only
};

}  // namespace dnf
