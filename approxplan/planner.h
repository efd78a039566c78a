// The approxplan planner: builds the planning problem from a ground problem
// (literal table, actions, static laws, initial belief state, goal) and then
// searches, or executes a given plan, under the pc or ph approximation, in
// which every state of a belief state has exactly one successor under a
// deterministic action; under an action with non-deterministic effects and
// -c, one per combination of outcomes.
//
// Ownership: the planner owns every State and CState it makes, in pools that
// keep their addresses; the state and belief-state tables and the open list
// only point into them. Their storage comes from the planner's arena, which
// nothing returns memory to until the planner goes, and then all at once. A
// belief state made only to print a plan is a local value. m_actions owns its
// actions by value; a pointer into it is kept only once building is done.
#pragma once

#include <deque>
#include <map>
#include <memory_resource>
#include <span>
#include <string>
#include <vector>

#include "approxplan/action.h"
#include "common/literal.h"
#include "common/proposition.h"
#include "common/run_mode.h"
#include "approxplan/effect.h"
#include "pddl/ground_problem.h"
#include "approxplan/literal_bits.h"
#include "approxplan/literal_table.h"
#include "approxplan/outcome_product.h"
#include "approxplan/state.h"

namespace approx {

// The search that looks for a plan: the goal-count best-first search, or the
// relaxed-plan search of ff_search.h.
enum class SearchMethod { GREEDY, FF };

// What the command line asks of a run.
struct RunOptions {
    common::Semantics m_semantics = common::PC;
    common::Task m_task = common::SEARCH;
    common::RawPlan m_plan;        // the action names after -e, in order
    bool m_complete_init = false;  // -c: the closed world completes the initial state
    // --nondeterministic: one-ofs in effects are read; with -c a state has
    // one successor per combination of their outcomes.
    bool m_nondeterministic = false;
    // --standard-reading: standard PDDL where the dialect differs (equality
    // and empty and/or evaluated where they stand, adds win over deletes).
    bool m_standard_reading = false;
    std::string m_plan_file;           // --plan-file: where the plan found is written
    std::string m_executed_plan_file;  // --execute-plan: the plan file executed in place of -e
    bool m_brief = false;              // --brief: an execution prints the actions and the verdict only
    SearchMethod m_search = SearchMethod::GREEDY;  // --search
    bool m_result_status = false;  // --result-status: the exit status tells how a search ended
    // --bound, with --search ff: only plans of fewer actions are looked for (0: any plan)
    std::size_t m_bound = 0;
    // --prove: a search that ends without a plan tells whether it proved
    // that none exists (see Planner::proved_unsolvable).
    bool m_prove = false;
};

class Planner {
public:
    // Builds the planning problem; an undeclared literal ends the run.
    Planner(const pddl::GroundProblem& problem, const RunOptions& options);
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    // Searches for a plan or executes the given one, then writes the final
    // line end. False when a search ended without a plan.
    bool main();

    // The successor of p by a: a new belief state, owned by the planner.
    CState* next_cstate(const CState* p, const Action* a);
    // The action of a ground name, null when there is none.
    const Action* find_action(const std::string& name) const;

    const CState& init_cstate() const { return m_init_cstate; }
    const LiteralTable& literal_table() const { return m_literal_table; }
    const Literals& goal() const { return m_goal; }
    const Literals& closed_goal() const { return m_closed_goal; }
    // Under --standard-reading, every term of a disjunctive goal: a state
    // satisfies the goal when it holds one of them. Empty otherwise.
    const std::vector<Literals>& goal_terms() const { return m_goal_terms; }
    const ActionList& actions() const { return m_actions; }
    const StaticLaws& static_laws() const { return m_statics; }

    // For a search of its own over the planner's belief states (ff_search.h):
    // the members of the successor of p by a, as successor_members gives them;
    const std::vector<State*>& search_successor(const CState* p, const Action* a)
    {
        return successor_members(p, a);
    }
    // the initial belief state, and it recorded as met; the belief state of
    // members, reached from p by a, recorded, or null when it was met before;
    CState* search_init_cstate() { return &m_init_cstate; }
    void record_init_cstate() { m_cstates.insert(&m_init_cstate); }
    CState* record(const std::vector<State*>& members, const CState* p, const Action* a);
    // and the plan written to the plan file, when one was asked for.
    void write_plan_file(const std::vector<const Action*>& plan) const;

    // Whether a search that ended without a plan proved that there is none.
    // A search over belief states meets every belief state it can reach (a
    // belief state is pruned only when it was met before, or under ff when
    // a member cannot reach the goal even with every effect's deletes
    // ignored), but the pc and ph approximations lose knowledge of partial
    // states. On a complete, consistent state they are exact: an effect may
    // fire exactly when it fires, so "may be caused" is "caused", and -c
    // gives one member per combination of outcomes. So the search proves
    // when every member of every belief state met was complete, there are
    // no static laws (whose ramifications the approximations do not compute
    // exactly), and the goal test is the whole goal: a dialect goal of
    // several terms is pursued by its last term only, and ff's dead-end test
    // uses that term also under --standard-reading.
    bool proved_unsolvable() const;
    // The belief states the search recorded.
    std::size_t belief_states() const { return m_cstates.size(); }

private:
    // The initial literal sets: the DNF of the initial formula, with -c each
    // one-of split into its cases and the closed world's false fluents added.
    common::StringList2 build_init(const pddl::GroundProblem& problem) const;
    // The goal literals: the last term of the goal's DNF.
    common::StringList build_goal(const pddl::GroundProblem& problem);
    // The literal step: numbers the literals and makes the actions, the
    // static laws, the initial belief state and the goal.
    void build(const pddl::GroundProblem& problem);
    Action* add_action(const std::string& name);

    bool search();
    bool explore_once();
    bool execute();
    // The actions of the executed plan file, in the options' plan; ends the
    // run when the file cannot be read or names an action the domain lacks.
    void read_executed_plan_file();
    // Under --prove: notes a belief state met whose members are not all
    // complete and consistent states.
    void note_members(std::span<State* const> members)
    {
        if (m_options.m_prove && !m_partial_met)
            m_partial_met = !all_complete(members);
    }
    bool all_complete(std::span<State* const> members) const;
    // Prints that no plan exists, and gives the result file the count of
    // belief states behind it.
    void print_proof() const;
    // Writes the plan that reaches goal to the plan file, when one was asked
    // for: each action as its schema and objects, "(go-down e0 f1 f0)".
    void write_plan_file(const CState& goal) const;

    // The members of the successor of p by a, normalised, in scratch space
    // that the next call reuses.
    const std::vector<State*>& successor_members(const CState* p, const Action* a);
    // Under --standard-reading: of a fluent's two literals caused at once by
    // the outcomes of two one-ofs, the positive one, as an add wins.
    static void let_adds_win(LiteralBits& caused, std::size_t words);
    State* next_state_pc(State* s, const Action* a);
    State* next_state_ph(State* s, const Action* a);
    // The successor of the state s, whose literals padded are old and whose
    // direct effects are in the scratch sets m_scratch_next (caused) and
    // m_scratch_possible (may be caused). An unchanged state is s itself,
    // found without a lookup.
    State* finish_pc(State* s, const LiteralBits& old);
    State* finish_ph(State* s, const LiteralBits& old);
    // Appends to the scratch members the successors of s by a, which has
    // non-deterministic effects: one per combination of outcomes under -c.
    void add_outcome_members(State* s, const Action* a);
    // The literals of s with as many words as the literal table needs.
    const LiteralBits& padded_literals(const State* s, std::size_t words);
    // The interned state holding the literals of bits, made when there is none yet.
    State* intern(const LiteralBits& bits)
    {
        State* s = m_states.find(bits);
        return s != nullptr ? s : store(bits);
    }
    // Makes and interns the state holding the literals of bits, which is new.
    State* store(const LiteralBits& bits);

    RunOptions m_options;
    // The string form of the initial state and the goal, which build grounds.
    // They go with the planner: freeing their many small sets before the
    // search would make its large allocations pay for merging them.
    common::StringList2 m_init_sets;
    common::StringList m_goal_names;
    common::StringList2 m_goal_term_names;
    LiteralTable m_literal_table;
    std::map<std::string, int> m_action_map;  // ground name -> index in m_actions
    // Ground name -> PDDL form, "(schema obj ...)", as the plan file writes it.
    std::map<std::string, std::string> m_pddl_forms;
    ActionList m_actions;
    StaticLaws m_statics;
    CState m_init_cstate;
    Literals m_goal;
    Literals m_closed_goal;
    std::vector<Literals> m_goal_terms;
    bool m_goal_whole = true;   // false: a dialect goal of several terms, of which m_goal is one
    bool m_partial_met = false;  // --prove: a belief state met had a partial member

    std::pmr::monotonic_buffer_resource m_arena;
    std::pmr::deque<State> m_state_pool{&m_arena};
    std::pmr::deque<CState> m_cstate_pool{&m_arena};
    StateTable m_states{&m_arena};
    CStateTable m_cstates{&m_arena};
    PriorityCStateQueue m_queue;

    // Scratch space of the successor computation, reused from call to call so
    // that a successor that is interned already costs no allocation.
    LiteralBits m_scratch_old;       // a member state padded to the full word count
    LiteralBits m_scratch_next;      // the successor being built
    LiteralBits m_scratch_possible;  // pc: the possibly changed literals; ph: those that may hold
    LiteralBits m_scratch_changed;   // pc: the possibly changed literals extended by the static laws
    std::vector<State*> m_scratch_members;
    OutcomeProduct m_outcomes;  // the outcome combinations of one member state
};

}  // namespace approx
