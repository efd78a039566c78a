// The approxplan planner: one instance per run, built on the global reader and
// timer (not owned). It reads the command line, writes the Prolog export of the
// parsed problem, grounds and builds the planning problem, and then searches
// or executes a given plan under the pc or ph approximation.
//
// Ownership: the planner owns every State and CState it creates (reached
// through m_states, m_cstates, m_queue and m_init_cstate); they live until the
// process ends. m_actions owns its actions by value, so a pointer into it is
// valid only until the next action is added.
#pragma once

#include <fstream>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "action.h"
#include "define.h"
#include "reader.h"
#include "state.h"
#include "timer.h"

// Timer slots of a run.
enum PlannerSlot { PARSE_SLOT = 0, BUILD_SLOT = 1, SEARCH_SLOT = 2 };

// Writes the usage text for program name prog_name and exits with status 1.
[[noreturn]] void print_usage(const char* prog_name);

class Planner {
public:
    Planner(Reader* reader, Timer* timer);
    virtual ~Planner();

    // Reads the options after the input file name (argv[1]); a bad command
    // line prints the usage text and exits.
    void read_options(int argc, char* argv[]);

    // The run phases: export, grounding and building, search or execution.
    bool main();

    // Prolog export of the parsed problem to pddl2pl.pl.
    void convert_pddl_to_pl();
    void print_objects(const TermList* objects);
    void print_consts(const TermList* constants);
    void print_types_rules(const TypeList* types);
    void print_predicates(const AtomList* predicates);
    void print_actions_def(StructureList actions);
    void print_actions_pre(StructureList actions);
    void print_actions_eff(StructureList actions);
    void print_init(const Formula* init);
    void print_goal(const Formula* goal);

    // Formula normalisation and DNF (normalise.cpp).
    void formula_flattening(Formula* f);
    // Binds var to obj in the template and appends a copy of it to the
    // expansion whose last link is tail; returns the new last link.
    Formula* flattening(Formula* tail, Formula* tmpl, const Term& var, const Term& obj, OperatorType op);
    static void qterm_grounding(Formula* f, const Term& var, const Term& obj);
    StringList2 convertf_to_dnf(const Formula* f) const;
    // The DNF of f; with split_oneof, each one-of becomes the disjunction of
    // its alternatives, each conjoined with the negation of the others.
    StringList2 formula_dnf(const Formula* f, bool split_oneof) const;
    static StringList2 dnf_conjunction(StringList2 a, StringList2 b);
    static StringList2 dnf_disjunction(StringList2 a, StringList2 b);
    // The alternatives of a one-of node, in order; an "unknown" has two, the
    // formula and its negation.
    static std::vector<const Formula*> oneof_alternatives(const Formula* oneof);
    // Whether object obj may be bound to the parameter or quantified variable var.
    bool type_qualifies(const Term& obj, const Term& var) const;

    // Grounding (grounding.cpp).
    int grounding();
    // The first step of grounding: the typing flag, the type ancestors, and
    // the domain's constants appended to the objects.
    void prepare_grounding();
    StringList predicate_grounding();
    void derived_grounding();
    void action_grounding();
    void parameter_grounding(Structure& s, unsigned depth);
    bool formula_grounding(Formula* f, const std::map<std::string, std::string>& binding);
    bool term_grounding(Formula* f, const std::map<std::string, std::string>& binding);

    // The ground laws in string form and the literal step (build.cpp).
    void add_proposition(const Structure& s);
    void add_conditional(const Formula* f, Proposition* p);
    StringList2 build_init();
    // Closed world: the fluents that init never mentions and no derived rule
    // concludes, which are false.
    StringList closed_world_false(const Formula* init) const;
    StringList build_goal();
    bool build();
    Action* add_action(const std::string& name);
    Literal ground(const std::string& name) const;
    Literals ground(const StringList* names) const;
    std::string convert(const Literal& l) const;
    void print(const Literal& l) const;
    void print(const Literals& ls) const;
    Literals negate(const Literals& ls) const;

    // Successor states (successor.cpp).
    CState* next_cstate(CState* p, const Action* a);
    // The members of the successor of p by a, normalised, in scratch space
    // that the next call reuses.
    const std::vector<State*>& successor_members(const CState* p, const Action* a);
    // A new belief state with the given members, reached from p by a.
    CState* make_cstate(const std::vector<State*>& members, const CState* p, const Action* a) const;
    State* next_state_pc(State* s, const Action* a);
    // The literals of s with as many words as the current literal table.
    const LiteralBits& padded_literals(const State* s, std::size_t words);
    State* next_state_ph(State* s, const Action* a);
    // Interns s: returns s, or deletes it and returns the equal state interned before.
    State* add_state(State* s);
    // The interned state holding the literals of bits, made when there is none yet.
    State* intern(const LiteralBits& bits);

    // Search and execution (search.cpp).
    bool search();
    bool explore_once();
    bool execute();

    Semantics m_semantics = PC;
    Task m_task = SEARCH;
    Algorithm m_algorithm = GREEDY;
    RawPlan m_plan;
    std::ofstream m_pl_stream;
    bool m_complete_init = false;
    Reader* m_reader;
    Timer* m_timer;
    std::string m_domain_name;
    std::map<std::string, int> m_action_map;
    Literals m_literals;
    ActionList m_actions;
    std::list<Effect> m_statics;
    CState m_init_cstate;
    Literals m_goal;
    Literals m_closed_goal;
    std::map<std::string, Literal> m_map;
    bool m_typing = false;
    int m_undeclared_variables = 0;  // reported by term_grounding; the binding is dropped
    StateTable m_states;
    CStateTable m_cstates;
    PriorityCStateQueue m_queue;

    // Scratch space of the successor computation, reused from call to call so
    // that a successor that is interned already costs no allocation.
    LiteralBits m_scratch_old;       // a member state padded to the full word count
    LiteralBits m_scratch_next;      // the successor being built
    LiteralBits m_scratch_possible;  // pc: the possibly changed literals; ph: those that may hold
    LiteralBits m_scratch_changed;   // pc: the possibly changed literals extended by the static laws
    std::vector<State*> m_scratch_members;

    // Derived lookup tables, filled by grounding and building.
    std::map<std::string, StringList> m_type_ancestors;  // declared type -> itself and its ancestors
    std::vector<std::string> m_literal_names;            // name of every literal, by number
};
