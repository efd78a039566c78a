/*
 * Drives one run over a parsed problem: the domain is built first, then a given plan is reduced, a
 * plan is searched for, or a plan is executed, and timings and counts are printed last. The
 * default search, the relaxed-plan search and stepwise execution start from the belief state that
 * build_init() makes, while the tag and sample searches and the checks by parts or by SAT take the
 * initial formula directly. Whichever optional member was created (m_relaxed, m_samples,
 * m_tag_space) later tells the search and the statistics which method ran. Outcomes travel through
 * m_search_status and the common result functions, not through the return value of main().
 */
#include "dnfplan/planner.h"

#include "dnfplan/belief/dnf_converter.h"
#include "dnfplan/check/plan_reduction.h"
#include "dnfplan/language/errors.h"
#include "dnfplan/samples/lower_bound.h"
#include "common/exit_status.h"
#include "common/plan_file.h"
#include "common/result_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace dnf {

namespace {

// The choices of one outcome per one-of that a step may progress.
constexpr std::size_t MAX_OUTCOME_CHOICES = 4096;

// Outcome laws are progressed by the default search and by -e alone: the
// other searches, checks and the reduction read deterministic effects.
[[noreturn]] void refuse_outcomes(const char* what)
{
    // The caller's text completes the sentence: "--by-sat" gives "ERROR: Not supported:
    // non-deterministic effects (outcome laws) with --by-sat." The part without prefix and full
    // stop is kept apart because the result note takes both forms.
    const std::string limit = std::string("non-deterministic effects (outcome laws) with ") + what;
    const std::string line = "ERROR: Not supported: " + limit + ".";
    std::cout << line << std::endl;
    common::note_result_limit(line, limit);
    // The process ends here, so main() prints no statistics after a refusal.
    std::exit(common::EXIT_INPUT_ERROR);
}

}  // namespace

// Both pointers are borrowed and are used until the end of main(), so the reader and the timer
// must outlive that call. The progression is given the planner's own domain and state table.
Planner::Planner(const Reader* parsed, Timer* phases)
    : m_reader(parsed), m_timer(phases), m_domain(parsed), m_progression(&m_domain, &m_states)
{
}

// Returns true on both of its return paths, even when no plan was found or an executed plan
// failed; callers learn the outcome of a search from exit_status(). Each timer slot is ended
// before print_statistics() reads it.
bool Planner::main()
{
    std::cout << "Building domain..." << std::endl;

    m_timer->start(BUILD_SLOT);
    m_domain.build_domain();
    m_domain.set_preconditions_by_cases(m_preconditions_by_cases);
    m_domain.build_goal();
    // Whether outcome laws exist is known once the domain is built. Refusing here, before any
    // initial state or heuristic is made, spares that work for a combination that cannot run.
    if (m_domain.is_nondeterministic()) {
        if (!m_reduced_plan_file.empty())
            refuse_outcomes("--reduce-plan");
        if (m_by_parts || m_by_sat)
            refuse_outcomes(m_by_parts ? "--by-parts" : "--by-sat");
        if (m_task == common::SEARCH && m_search != SearchMethod::GREEDY)
            refuse_outcomes("--search ff, tags or samples");
        if (m_lower_bound_states != 0)
            refuse_outcomes("--lower-bound");
        // Every choice of outcomes is progressed at each step.
        for (const Action& action : *m_domain.get_actions()) {
            // Counts the combinations as the product of the group sizes, an empty group counting
            // as one. Twelve groups of two give 4096 and pass; a thirteenth gives 8192, which is
            // cut to 4097 and refused.
            std::size_t choices = 1;
            for (const Action::Outcomes& group : action.get_outcomes()) {
                choices *= std::max<std::size_t>(group.size(), 1);
                // Capping after every factor keeps the product from wrapping around on an action
                // with many groups. One above the limit is enough for the test after the loop.
                choices = std::min(choices, MAX_OUTCOME_CHOICES + 1);
            }
            // The message is a temporary string whose characters stay valid until the call's full
            // expression ends, which is long enough since the call does not return.
            if (choices > MAX_OUTCOME_CHOICES)
                refuse_outcomes(("more than " + std::to_string(MAX_OUTCOME_CHOICES) + " choices of outcomes in a step of " +
                                 action.get_name()).c_str());
        }
    }
    // A plan to reduce takes precedence over the task. The building phase ends before reduce(), so
    // an initial belief state built on demand in there is counted as search time.
    if (!m_reduced_plan_file.empty()) {
        m_timer->end(BUILD_SLOT);
        std::cout << "done.\n" << std::endl;
        m_timer->start(SEARCH_SLOT);
        reduce();
        m_timer->end(SEARCH_SLOT);
        std::cout << "\n";
        print_statistics();
        return true;
    }
    // Both flags are false when a plan is executed, whatever search method is set, so the
    // execution branch below is reached.
    const bool tags = m_task == common::SEARCH && m_search == SearchMethod::TAGS;
    const bool samples = m_task == common::SEARCH && m_search == SearchMethod::SAMPLES;
    // The DNF of the initial formula can be far larger than the formula itself, so build_init()
    // runs only for methods that walk belief states. Execution by parts or by SAT skips it and
    // leaves m_init_cstate unfilled.
    if (tags)
        build_tags();
    else if (samples)
        m_samples = std::make_unique<SamplePlanner>(m_domain, m_reader->get_init());
    else if (m_task == common::SEARCH || !(m_by_parts || m_by_sat))
        build_init();
    // A non-null m_relaxed is what later selects the relaxed-plan search in search() and its
    // counters in print_statistics().
    if (m_task == common::SEARCH && m_search == SearchMethod::FF)
        m_relaxed = std::make_unique<RelaxedPlan>(&m_domain, Aggregate::MAX);
    m_timer->end(BUILD_SLOT);
    std::cout << "done.\n" << std::endl;

    if (tags || samples) {
        m_timer->start(SEARCH_SLOT);
        // A failed tag search is reported as given up rather than as no plan. The sample search
        // chooses its own status, as it can also prove that a plan is shortest or that none
        // exists.
        m_search_status = tags ? (search_tags() ? common::EXIT_OK : common::EXIT_SEARCH_GAVE_UP) : search_samples();
        m_timer->end(SEARCH_SLOT);
    } else if (m_task == common::SEARCH) {
        m_timer->start(SEARCH_SLOT);
        // Under a bound, a search that ends without a plan proves nothing.
        m_search_status = search() ? common::EXIT_OK : m_bound ? common::EXIT_SEARCH_GAVE_UP : common::EXIT_NO_PLAN;
        m_timer->end(SEARCH_SLOT);
    } else {
        // The file can be read only after the domain is built, because each step is looked up
        // among the domain's actions.
        if (!m_executed_plan_file.empty())
            read_executed_plan_file();
        execute();
    }

    // The bound is computed only when there is a plan to compare it with. The search slot has
    // already ended, so this time does not appear in the printed total.
    if (m_task == common::SEARCH &&
        (m_search_status == common::EXIT_OK || m_search_status == common::EXIT_SHORTEST_PLAN))
        note_lower_bound();
    // Any status other than the three named ones is recorded as given up. Execution is left out
    // because it records its own status along the way.
    if (m_task == common::SEARCH)
        common::set_result_status(m_search_status == common::EXIT_OK            ? common::result_status::PLAN
                                  : m_search_status == common::EXIT_SHORTEST_PLAN ? common::result_status::SHORTEST_PLAN
                                  : m_search_status == common::EXIT_NO_PLAN       ? common::result_status::NO_PLAN
                                                                                  : common::result_status::GAVE_UP);
    std::cout << "\n";
    print_statistics();
    return true;
}

// Records a lower bound on plan length drawn from sampled initial states. Zero in
// m_lower_bound_states means the bound was not asked for, so the number handed on is one less than
// the stored one: a stored 1 passes 0.
void Planner::note_lower_bound() const
{
    if (m_lower_bound_states == 0)
        return;
    // A negative value means there is no bound to report, and the statistic is then left out
    // instead of being written as a number.
    const long bound = sample_lower_bound(m_domain, m_reader->get_init(), m_lower_bound_states - 1);
    if (bound >= 0)
        common::set_result_statistic("lower_bound", static_cast<double>(bound));
}

// The search status becomes the exit code only when m_result_status is set; otherwise the program
// reports success even if the search found nothing.
int Planner::exit_status() const { return m_result_status ? m_search_status : common::EXIT_OK; }

// Converts the initial formula to disjunctive normal form and makes one state of each term;
// together they form m_init_cstate, the start of search, execution and reduction. It inserts into
// that member without clearing it, so it is meant to run once.
bool Planner::build_init()
{
    const Node* init = m_reader->get_init();
    std::cout << "CNF Cost: " << DnfConverter::CNF_cost(init) << ", DNF Cost: " << DnfConverter::DNF_cost(init)
              << std::endl;

    // Running out of the budget counts as inconsistency: the budget is hours.
    const std::clock_t t0 = std::clock();
    Terms terms;
    DnfConverter converter(&m_domain);
    if (!converter.DNF(init, terms))
        fail_inconsistent_init();

    const std::size_t literal_count = m_domain.get_literal_count();
    std::cout << std::fixed << std::setprecision(3) << "Initial Computation Time: "
              << static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC << std::flush;
    // The size of the first term is printed as well, which needs at least one term to exist.
    if (!terms.empty())
        std::cout << " Init size=" << terms.size() << " x " << literal_count << " x " << terms.front().count()
                  << std::endl;
    else
        std::cout << " Init size=" << 0 << " x " << literal_count << std::endl;

    // No constraint at all: fluent 0 true or false covers every state.
    if (terms.empty() && literal_count >= 2) {
        // These two terms set bits 0 and 1, hence the demand for at least two literals. With no
        // fluents nothing is added here.
        terms.emplace_back(literal_count);
        terms.back().set(0);
        terms.emplace_back(literal_count);
        terms.back().set(1);
    }
    // The states are interned in the same table that the progression was given, so initial and
    // later states share one store, whose size is the printed state count.
    for (auto it = terms.rbegin(); it != terms.rend(); ++it)
        m_init_cstate.insert(m_states.intern(new State(&m_domain, *it)));

    std::cout << "Initial CState Size = " << m_init_cstate.size() << std::endl;
    return true;
}

// Compiles the domain and the initial formula into a tag problem, then builds the heuristic and
// the search space on it. Both are constructed from *m_tags, so it must be built first and kept. A
// compilation that grows too large ends the program with the reason.
void Planner::build_tags()
{
    m_tags = std::make_unique<TagProblem>();
    std::string why;
    if (!m_tags->build(m_domain, m_reader->get_init(), why)) {
        std::cout << "ERROR: The tag compilation is too large: " << why << "." << std::endl;
        common::note_result_error("ERROR: The tag compilation is too large: " + why + ".");
        std::exit(common::EXIT_OUT_OF_MEMORY);
    }
    std::size_t effects = 0;
    for (const TagAction& action : m_tags->actions())
        effects += action.effects.size();
    std::cout << "Tags: " << m_tags->factor_count() << " factor(s), " << m_tags->tag_count() << " tag(s), "
              << m_tags->fluent_count() << " knowledge fluent(s), " << m_tags->actions().size()
              << " compiled action(s), " << effects << " effect(s)" << std::endl;
    m_tag_heuristic = std::make_unique<TagHeuristic>(*m_tags);
    m_tag_space = std::make_unique<TagSpace>(*m_tags);
}

// Needs build_tags() to have run. The result is stored in m_result, not in a local, because
// print_statistics() reads its expansion counts afterwards.
bool Planner::search_tags()
{
    TagEvaluator evaluator(*m_tag_space, *m_tag_heuristic);
    m_result = search_tag_space(*m_tag_space, evaluator, m_hill_climbing, {.bound = m_bound, .weight = m_weight});
    // Not complete: a plan may still exist.
    report(m_result, "The tag search ended without a plan; it is not complete.");
    return m_result.found;
}

// Hands all settings to the sample planner before run(), then turns its outcome into messages and
// an exit status. Only a proven result is reported as no plan under a bound or as a shortest plan.
int Planner::search_samples()
{
    std::vector<std::size_t> plan;
    m_samples->set_progress(true);
    m_samples->set_bound(m_bound);
    m_samples->set_weight(m_weight);
    m_samples->set_optimal(m_optimal);
    m_samples->set_lm_cut(m_lm_cut);
    m_samples->set_hill_climbing(m_hill_climbing);
    // Zero leaves the sample planner's own setting in place.
    if (m_counterexamples)
        m_samples->set_counterexamples(m_counterexamples);
    const SamplePlanner::Outcome outcome = m_samples->run(plan);
    // A plan must work from every initial state, so if none serves the sampled ones, none serves
    // the whole problem.
    if (outcome == SamplePlanner::Outcome::UNSOLVABLE) {
        std::cout << "No plan was found: the problem is unsolvable (" << m_samples->sample().size()
                  << " sampled initial state(s))." << std::endl;
        common::set_result_number("sampled_states", static_cast<long>(m_samples->sample().size()));
        return common::EXIT_NO_PLAN;
    }
    if (outcome == SamplePlanner::Outcome::NO_PLAN) {
        // The proof covers only plans below the bound: with a bound of 8 it rules out seven
        // actions or fewer and says nothing about longer plans.
        if (m_bound && m_samples->proven()) {
            std::cout << "No plan of fewer than " << m_bound << " actions exists (" << m_samples->sample().size()
                      << " sampled initial state(s))." << std::endl;
            return common::EXIT_NO_PLAN;
        }
        if (m_bound)
            report_no_plan_under_bound();
        else
            std::cout << "No plan was found." << std::endl;
        return common::EXIT_SEARCH_GAVE_UP;
    }
    std::vector<std::string> names;
    for (std::size_t a : plan)
        names.push_back((*m_domain.get_actions())[a].get_name());
    report_plan(names);
    if (!m_samples->proven())
        return common::EXIT_OK;
    // Any plan for the whole problem also serves the sampled states. So when nothing shorter
    // serves the sample, nothing shorter can solve the problem, although only some initial states
    // were looked at.
    std::cout << "The plan is a shortest plan: no plan of fewer actions serves the " << m_samples->sample().size()
              << " sampled initial state(s)." << std::endl;
    return common::EXIT_SHORTEST_PLAN;
}

// Tests the initial belief state first, because explore_once() tests successors only and would
// miss a goal that already holds. An empty plan is then written out. Otherwise either the
// relaxed-plan search or the queue loop runs.
bool Planner::search()
{
    if (m_init_cstate.goal_satisfied()) {
        std::cout << "Found a plan of length " << m_init_cstate.get_plan_length() << ":" << std::endl;
        m_init_cstate.print_plan();
        write_plan_file(plan_names(m_init_cstate));
        return true;
    }
    m_cstates.add_root(&m_init_cstate);
    if (m_relaxed) {
        FfSpace space(&m_domain, &m_progression, &m_cstates, &m_init_cstate);
        FfEvaluator evaluator(m_relaxed.get());
        m_result = search::greedy_eager(space, evaluator, {.bound = m_bound});
        report(m_result, "No plan was found.");
        return m_result.found;
    }
    // The queue holds bare pointers: the root is a member of the planner, and the other belief
    // states are handed over to m_cstates before they are queued.
    m_queue.push(&m_init_cstate);

    bool found = false;
    while (!found && !m_queue.empty())
        found = explore_once();
    if (!found)
        std::cout << "No plan was found." << std::endl;
    return found;
}

// Takes the top belief state from the queue and progresses it through every executable action
// until a successor meets the goal. False means only that this state led to no goal directly;
// search() goes on until the queue is empty.
bool Planner::explore_once()
{
    CState* cs = m_queue.top();
    m_queue.pop();

    // Progress output only: a line part appears when the value exceeds the highest seen so far.
    // After 5, a state with 3 prints nothing and one with 6 does.
    if (cs->hvalue() > m_maxhvalue) {
        m_maxhvalue = cs->hvalue();
        std::cout << "maxh = " << m_maxhvalue << ", cs size = " << cs->size() << " " << std::flush;
    }

    // The successor that satisfies the goal is neither queued nor recorded.
    std::unique_ptr<CState> goal;
    for (const Action& action : *m_domain.get_actions()) {
        if (!action.is_executable(cs))
            continue;
        std::unique_ptr<CState> next = m_progression.next_cstate(cs, &action);
        if (next->goal_satisfied()) {
            goal = std::move(next);
            break;
        }
        // The move leaves next empty, so the queue must take the pointer that add() returns. A
        // null one means there is nothing to queue.
        if (CState* added = m_cstates.add(std::move(next)))
            m_queue.push(added);
    }
    if (!goal)
        return false;
    // The names are copied out while goal is still alive; it is destroyed on return.
    report_plan(plan_names(*goal));
    return true;
}

std::vector<std::string> Planner::plan_names(const CState& goal)
{
    std::vector<std::string> names;
    for (const Action* action : goal.plan())
        names.push_back(action->get_name());
    return names;
}

// Shared by the relaxed-plan and tag searches, whose plans are indices into the domain's action
// list. Under a bound the caller's message is replaced, since it would claim more than was
// searched.
void Planner::report(const search::Result& result, const char* no_plan) const
{
    if (!result.found) {
        if (m_bound)
            report_no_plan_under_bound();
        else
            std::cout << no_plan << std::endl;
        return;
    }
    std::vector<std::string> names;
    for (std::size_t a : result.plan)
        names.push_back((*m_domain.get_actions())[a].get_name());
    report_plan(names);
}

void Planner::report_no_plan_under_bound() const
{
    std::cout << "No plan of fewer than " << m_bound << " actions was found." << std::endl;
}

// Names are shown on screen for plans of up to nine actions; a longer plan shows an empty line and
// its length. The plan file receives every name in either case.
void Planner::report_plan(const std::vector<std::string>& names) const
{
    std::cout << "Found a plan " << std::endl;
    if (names.size() <= 9)
        for (const std::string& name : names)
            std::cout << "\"" << name << "\" ";
    std::cout << std::endl;
    std::cout << "Length: " << names.size() << std::endl;
    write_plan_file(names);
}

void Planner::write_plan_file(const std::vector<std::string>& names) const
{
    if (!m_plan_file.empty() && !common::write_plan_file(m_plan_file, names))
        common::fail_plan_file_unwritable(m_plan_file);
}

// Appends the steps of the file to m_plan, having looked each one up in the domain. Blanks are
// dropped inside names too, so "move(a, b)" is looked up as "move(a,b)". An unknown step is
// reported with its line in the file.
void Planner::read_executed_plan_file()
{
    std::vector<common::PlanStep> steps;
    if (!common::read_plan_file(m_executed_plan_file, steps))
        common::fail_plan_file_unreadable(m_executed_plan_file);
    for (common::PlanStep& step : steps) {
        // Names are compared as the grammar builds them, without blanks.
        std::erase_if(step.text, [](char c) { return c == ' ' || c == '\t'; });
        if (!m_domain.find_action(step.text))
            common::fail_unknown_plan_action(m_executed_plan_file, step.line, step.text);
        m_plan.push_back(step.text);
    }
}

// Progresses the initial belief state through m_plan one action at a time and stops at the first
// action that is unknown or not executable. main() ignores the returned value; the result is what
// was recorded through the common functions.
bool Planner::execute()
{
    if (m_by_parts || m_by_sat)
        return execute_by_parts();
    int step = 0;
    // The belief states passed through; each one's predecessor is the one before.
    std::vector<std::unique_ptr<CState>> passed;
    CState* current = &m_init_cstate;
    if (!m_brief) {
        std::cout << "\nSTEP " << step++ << "\nCState: \n";
        current->print();
        if (current->goal_satisfied())
            std::cout << " (GOAL)";
        std::cout << "\n";
    }

    for (const std::string& name : m_plan) {
        const Action* action = m_domain.find_action(name);
        if (!action) {
            std::cout << "\nERROR: Could not find action " << name << " in the source file." << std::endl;
            common::note_result_error("ERROR: Could not find action " + name + " in the source file.");
            return false;
        }
        std::cout << "-> Action: " << name << "\n";
        // The number counts from one and includes the action about to be tried. If the third
        // action is blocked, two states have been passed, so both "executed" and "step" are 3.
        common::set_result_number("executed", static_cast<long>(passed.size()) + 1);
        if (!action->is_executable(current)) {
            std::cout << "\nSTOP: Action " << name << " cannot be executed." << std::endl;
            common::set_result_status(common::result_status::NOT_EXECUTABLE);
            common::set_result_number("step", static_cast<long>(passed.size()) + 1);
            return false;
        }
        // The vector may move its pointers as it grows, but the belief states they own stay in
        // place, so current remains valid.
        passed.push_back(m_progression.next_cstate(current, action));
        current = passed.back().get();
        if (m_brief)
            continue;
        std::cout << "\nSTEP " << step++ << "\nCState:\n";
        current->print();
        if (current->goal_satisfied())
            std::cout << " (GOAL)";
        std::cout << "\n";
    }
    if (m_brief)
        std::cout << (current->goal_satisfied() ? "Goal satisfied." : "Goal not satisfied.") << std::endl;
    executed(passed.size(), current->goal_satisfied());
    return true;
}

// Shortens a given plan while it still reaches the goal. It borrows read_executed_plan_file() by
// putting its own file name in that method's field, and the names are then resolved to actions,
// which the reader has already looked up.
void Planner::reduce()
{
    m_executed_plan_file = m_reduced_plan_file;
    read_executed_plan_file();
    PlanReduction::Plan plan;
    for (const std::string& name : m_plan)
        plan.push_back(m_domain.find_action(name));
    bool built = false;
    // The initial belief state is built at the first request and reused afterwards; the flag keeps
    // a second request from inserting all states again. The callback refers to a local variable,
    // which is fine because the reduction ends with this function.
    PlanReduction reduction(m_domain, m_reader->get_init(), m_progression, [this, &built]() {
        if (!built)
            build_init();
        built = true;
        return &m_init_cstate;
    });
    if (!reduction.valid(plan)) {
        std::cout << "The plan does not reach the goal; it is not reduced." << std::endl;
        common::set_result_status(common::result_status::NOT_REDUCED);
        return;
    }
    const auto start = PlanReduction::Clock::now();
    // A limit of zero or less means no deadline. The conversion goes through a duration of double,
    // so fractions such as 0.5 seconds are kept.
    const auto deadline = m_reduce_seconds > 0
        ? start + std::chrono::duration_cast<PlanReduction::Clock::duration>(
                      std::chrono::duration<double>(m_reduce_seconds))
        : PlanReduction::Clock::time_point::max();
    const std::size_t before = plan.size();
    plan = reduction.reduce(std::move(plan), deadline);
    std::cout << "Plan of length " << before << " reduced to " << plan.size() << " in " << reduction.checks()
              << " checks." << std::endl;
    // Each removal was kept after a check of the whole plan it left; asked
    // to, the plan reported is checked once more, as a whole, on its own.
    if (m_check_reduced && plan.size() < before) {
        if (!reduction.valid(plan)) {
            std::cout << "The reduced plan does not reach the goal; it is not reported." << std::endl;
            common::set_result_status(common::result_status::NOT_REDUCED);
            return;
        }
        std::cout << "The reduced plan reaches the goal." << std::endl;
        // Set only after a plan that became shorter passed the extra check. A plan that kept its
        // length leaves the flag unset, even if the check was asked for.
        common::set_result_flag("checked", true);
    }
    common::set_result_status(common::result_status::PLAN);
    std::vector<std::string> names;
    for (const Action* action : plan)
        names.push_back(action->get_name());
    report_plan(names);
}

// Ends both ways of execution: replaces the running count set for each action with the final one
// and records whether the goal holds.
void Planner::executed(std::size_t steps, bool goal)
{
    common::set_result_number("executed", static_cast<long>(steps));
    common::set_result_status(goal ? common::result_status::VALID : common::result_status::GOAL_MISSED);
}

// Checks the whole plan at once, then goes through the names again to print what a stepwise
// execution would have shown. The check covers the actions before the first unknown name, so an
// earlier blocked action is still reported first.
bool Planner::execute_by_parts()
{
    std::vector<const Action*> plan;
    for (const std::string& name : m_plan) {
        const Action* action = m_domain.find_action(name);
        if (!action)
            break;
        plan.push_back(action);
    }
    PartsCheck::Verdict verdict;
    std::string why;
    // The SAT check gives a verdict without a failure path here, while the check by parts can give
    // up with a reason, which ends the program.
    if (m_by_sat) {
        SatCheck check(m_domain, m_reader->get_init());
        verdict = check.check(plan, nullptr);
    } else if (PartsCheck check(m_domain, m_reader->get_init()); !check.run(plan, verdict, why)) {
        std::cout << "ERROR: The plan cannot be checked by parts: " << why << "." << std::endl;
        common::note_result_error("ERROR: The plan cannot be checked by parts: " + why + ".");
        std::exit(common::EXIT_OUT_OF_MEMORY);
    }
    std::size_t i = 0;
    for (const std::string& name : m_plan) {
        // Reaching the end of the resolved actions while names remain means this name was the
        // unknown one.
        if (i == plan.size()) {
            std::cout << "\nERROR: Could not find action " << name << " in the source file." << std::endl;
            common::note_result_error("ERROR: Could not find action " + name + " in the source file.");
            return false;
        }
        std::cout << "-> Action: " << name << "\n";
        common::set_result_number("executed", static_cast<long>(i) + 1);
        // The index is compared before it is incremented. With one action executed, the second
        // name has index 1 and matches, and i becomes 2, the step number counted from one. If all
        // actions ran, no index matches.
        if (i++ == verdict.executed) {
            std::cout << "\nSTOP: Action " << name << " cannot be executed." << std::endl;
            common::set_result_status(common::result_status::NOT_EXECUTABLE);
            common::set_result_number("step", static_cast<long>(i));
            return false;
        }
    }
    std::cout << (verdict.goal ? "Goal satisfied." : "Goal not satisfied.") << std::endl;
    executed(plan.size(), verdict.goal);
    return true;
}

// Prints the phase times, then the counters of the method that ran, and records those counters as
// result statistics. The sample and tag searches return early because they do not use m_states,
// m_cstates or the queue.
void Planner::print_statistics() const
{
    const double reading = m_timer->time(READ_SLOT);
    const double building = m_timer->time(BUILD_SLOT);
    const double searching = m_timer->time(SEARCH_SLOT);
    const double total = (reading + building) + searching;
    // A run too short to measure shows 0.00 rather than 0/0.
    auto share = [total](double t) { return total > 0.0 ? 100.0 * t / total : 0.0; };

    // The lines below use printf, so the stream is flushed first to keep the heading ahead of
    // them; the fflush calls do the same for whatever is printed later.
    std::cout << "STATISTICS\n" << std::string(21, '-') << "\n" << std::flush;
    std::printf("Total time: %.3f (sec) \n", total);
    std::printf("  Reading: %.3f (sec) [%.2f %%]\n", reading, share(reading));
    std::printf("  Preprocessing: %.3f (sec) [%.2f %%]\n", building, share(building));
    std::printf("  Search: %.3f (sec) [%.2f %%]\n", searching, share(searching));

    if (m_samples) {
        std::printf("Total states allocated: %zu\n", m_samples->states());
        std::printf("Samples: %zu initial state(s), %zu round(s), %ld expansion(s), %ld SAT solver call(s)\n",
                    m_samples->sample().size(), m_samples->rounds(), m_samples->expansions(),
                    m_samples->solver_calls());
        std::printf("  Sample search: %.3f (sec)\n  SAT check: %.3f (sec)\n", m_samples->search_seconds(),
                    m_samples->check_seconds());
        common::set_result_statistic("states", static_cast<double>(m_samples->states()));
        common::set_result_statistic("samples", static_cast<double>(m_samples->sample().size()));
        common::set_result_statistic("rounds", static_cast<double>(m_samples->rounds()));
        common::set_result_statistic("expansions", static_cast<double>(m_samples->expansions()));
        common::set_result_statistic("sat_calls", static_cast<double>(m_samples->solver_calls()));
        std::fflush(stdout);
        return;
    }
    if (m_tag_space) {
        std::printf("Total states allocated: %zu\n", m_tag_space->states());
        std::printf("Tag search: %ld evaluation(s), %ld expansion(s), %ld preferred expansion(s)\n",
                    m_tag_heuristic->evaluations(), m_result.expansions, m_result.preferred_expansions);
        common::set_result_statistic("states", static_cast<double>(m_tag_space->states()));
        common::set_result_statistic("evaluations", static_cast<double>(m_tag_heuristic->evaluations()));
        common::set_result_statistic("expansions", static_cast<double>(m_result.expansions));
        std::fflush(stdout);
        return;
    }
    const int states = static_cast<int>(m_states.size());
    const int cstates = static_cast<int>(m_cstates.size());
    std::printf("Total states allocated: %d\n", states);
    std::printf("Total cstate(s): %d\n", cstates);
    // The relaxed-plan search may queue a belief state twice: it counts expansions.
    const int explored = m_relaxed ? static_cast<int>(m_result.expansions) : cstates - static_cast<int>(m_queue.size());
    // In the default search each recorded successor was queued once, so those no longer waiting
    // have been explored: 120 recorded with 30 still queued gives 90.
    std::printf("Total cstate(s) explored %d\n", explored);
    common::set_result_statistic("states", states);
    common::set_result_statistic("belief_states", cstates);
    common::set_result_statistic("expansions", explored);
    if (m_relaxed)
        std::printf("Relaxed plan: %ld evaluation(s), %ld expansion(s), %ld preferred expansion(s)\n",
                    m_relaxed->evaluations(), m_result.expansions, m_result.preferred_expansions);
    std::fflush(stdout);
}

}  // namespace dnf
