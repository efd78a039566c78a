// The planner of dnfplan: one per run, built on the global reader and timer.
//
// It numbers the literals of the parsed domain, builds actions, static laws,
// the goal and the initial belief state (in DNF), then either searches for a
// conformant plan or executes a given action list, and reports statistics.
//
// Ownership: the reader and the timer are not owned. Actions are held by
// value. States and belief states are heap objects referenced from the two
// hash tables and the open list; they live until the process ends, except a
// freshly built one that equals a stored one, which is deleted at once.
#pragma once

#include "action.h"
#include "define.h"
#include "effect.h"
#include "reader.h"
#include "state.h"
#include "timer.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

// Timer slots of the run phases.
enum TimerSlot { READ_SLOT = 0, BUILD_SLOT = 1, SEARCH_SLOT = 2 };

// The terms of a DNF: each a conjunction of literals as a bit set.
using Terms = std::vector<Bitset>;

class Planner {
public:
    Planner(const Reader* reader, Timer* timer);
    virtual ~Planner() = default;

    // Options (set from the command line before main runs).
    void set_semantics(Semantics semantics) { m_semantics = semantics; }
    void set_task(Task task) { m_task = task; }
    void add_plan_action(const std::string& name) { m_plan.push_back(name); }
    void set_detect_essential(bool value) { m_detect_essential = value; }
    void set_output_decisive(bool value) { m_output_decisive = value; }
    Semantics get_semantics() const { return m_semantics; }
    Task get_task() const { return m_task; }
    const RawPlan* get_plan() const { return &m_plan; }

    // Builds the problem, then searches or executes, then prints statistics.
    bool main();

    // Literal table, actions and static laws.
    bool build_domain();
    Literal ground(const std::string& name) const;
    Literals ground(const StringList* names) const;
    Action* add_action(const std::string& name);
    void print(Literal l) const;
    void print(const Bitset& literals) const;

    // Goal clauses and the goal literal set.
    bool build_goal();
    static bool insert(Bitset& set, const Literals& literals);

    // Initial belief state from the DNF of the initial formula.
    bool build_init();
    bool DNF(const Node* node, Terms& f);
    void merge(Terms& lf, Terms& rf, Terms& f) const;
    bool annul(const Terms& lf, const Terms& rf) const;
    // The sorted, duplicate-free union of two sorted DNFs.
    static Terms sorted_union(Terms a, Terms b);
    bool inconsistent(const Bitset& term) const;
    bool timeout();
    std::int64_t DNF_cost(const Node* node) const;
    std::int64_t CNF_cost(const Node* node) const;

    // Successor belief states.
    State* add_state(State* s);
    CState* next_cstate(CState* csin, const Action* act);
    // Applies effect e to the members of cs into the empty csout. False (csout
    // left empty) when e changes no member: cs then stands as the result.
    bool split_effect(CState* cs, const Effect& e, CState* csout);
    // False when the effect changes nothing in s (its head holds or its body is
    // known false); otherwise st receives the body literals still open in s.
    bool sat_value(State* s, const Effect& e, LiteralList* st) const;
    // Whether case n of member *it is kept: no state already passed on (in
    // csout or fresh) and no later member is a subset of it. A dropped n is
    // deleted; a kept one takes over the member's pending effects.
    bool add_state(CState* cs, CState* csout, const std::vector<State*>& fresh, StateSet::iterator it,
                   State* n);
    void execute_effect(CState* csout, CState* cs);

    // Search, execution, reports.
    bool search();
    bool explore_once();
    bool execute();
    void print_statistics() const;

    Literals negate(const Literals& x) const;

    std::size_t get_literal_count() const { return m_literals.size(); }
    const std::vector<Literals>* get_gd() const { return &m_gd; }
    const Bitset& get_goal() const { return m_goal; }
    const ActionList* get_actions() const { return &m_actions; }
    const StaticLaws* get_statics() const { return &m_statics; }
    CState* get_init_cstate() { return &m_init_cstate; }
    // Sizes both hash tables (done by main before building).
    void allocate_tables();

private:
    Semantics m_semantics = PC;
    Task m_task = SEARCH;
    Algorithm m_algorithm = GREEDY;
    RawPlan m_plan;
    bool m_detect_essential = true;
    bool m_output_decisive = false;
    ActionList m_actions;
    std::vector<Literals> m_gd;
    std::vector<Bitset> m_goal_depend;  // reserved for per-literal goal dependencies
    const Reader* m_reader;
    Timer* m_timer;
    std::string m_domain_name;
    std::map<std::string, int> m_action_map;
    Literals m_literals;
    StaticLaws m_statics;
    CState m_init_cstate;
    Bitset m_goal;
    std::map<std::string, Literal> m_map;
    // The interned states and the belief states met by the search.
    StateTable m_states;
    CStateTable m_cstates;
    PriorityCStateQueue m_queue;

    // Processor-time budget of the DNF conversion.
    double m_time_limit = 0.0;
    std::clock_t m_t_start = 0;
    bool m_giveup = false;
    unsigned m_timeout_calls = 0;

    // Subsumption check of execute_effect: switched off for the rest of the
    // run when it rarely finds anything.
    bool m_check = true;
    bool m_checkcheck = false;
    bool m_first = true;
    int m_times = 0;
    int m_count = 0;

    // Highest h-value reported by the search.
    int m_maxhvalue = -1;
};
