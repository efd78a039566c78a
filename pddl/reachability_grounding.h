// Reachability grounding: instantiates a parsed domain over the objects of
// its problem like Grounder does (same fluent names, action names, laws in
// string form, normalised initial formula and goal), but only the part that
// can matter, found by relaxed reachability from the initial states.
//
// The reading it keeps sound is the one pddl2al writes: closed world (an atom
// the initial formula never mentions, and that no derived rule concludes, is
// false initially), one-of means exactly one, a derived atom holds when the
// body of one of its rules holds. An atom is "maybe true initially" when the
// initial formula mentions it anywhere except as a negative conjunct of its
// top-level conjunction (facts, and the atoms of oneof, or and unknown); its
// initial value is "known" when every mention is a top-level conjunct of one
// sign, or when it is not mentioned at all.
//
// The exploration is the delete relaxation: from the atoms maybe true
// initially, an action instance is reached when one disjunct of its
// precondition has all its positive atoms reached (negative literals are
// taken to hold), and then its effects, and each conditional effect whose
// condition can hold so, add their positive atoms; a derived rule adds its
// head when its body can hold. Bindings are found by joining the positive
// atoms of a precondition disjunct (and, for an action whose effects are all
// conditional, of one condition disjunct) with the atoms reached so far,
// indexed by predicate and argument, so no schema is enumerated over
// |objects|^arity unless nothing bounds its parameters; types bound them
// where the domain declares typing, as in Grounder.
//
// Why each pruning is safe (S: any state some plan prefix can reach from some
// initial state, under the real semantics):
// - Unreached atom, folded to false. The delete relaxation over-approximates:
//   every atom true in some S was maybe true initially or was added by an
//   action instance (or conditional effect, or rule) whose positive
//   conditions were true in an earlier S, hence reached by induction. An
//   unreached atom is false in every S.
// - Unreached action instance, dropped. Its precondition needs, in every
//   disjunct, an atom that is false in every S: it is never executable.
// - Conditional effect whose condition cannot hold, dropped. Likewise it
//   never fires.
// - Static atom, folded to its value. Its initial value is known and the
//   same in every initial state, and no reached instance deletes it (nor
//   adds it, when false, which makes it unreached): no step changes it, so it
//   has that value in every S. Derived atoms are never folded to true, since
//   their rules decide them.
// - Action instance left without any effect by the folding, dropped. It
//   changes nothing in any state, so removing it from a plan leaves a plan.
// - Folding itself: a law whose condition holds a literal that is false in
//   every S can never apply and is dropped; a literal true in every S is
//   dropped from a condition; an effect literal on a constant atom changes
//   nothing and is dropped from the effect.
// Kept on purpose: an atom whose initial value is uncertain stays a fluent
// even when no action changes it; atoms that the goal mentions stay fluents,
// so a goal that cannot be reached still translates and the planner reports
// it; when no fluent would remain, the first folded atom stays one.
//
// The laws follow the standard reading (Grounder's Reading::STANDARD): a
// binding with a false equality among the conjuncts of its precondition is
// none, an equality elsewhere is evaluated where it stands, and an add of an
// atom wins over a delete of it, so a kept action has exactly the laws the
// full grounding gives it less the folded literals and dropped laws. The grounder rewrites the reader's
// records in place; the ground problem points into them.
//
// The grounder's parts sit in files of their own: what is read first
// (reachability_grounding.cpp), the lifted schemas (reachability_schemas.cpp),
// the binding join (reachability_join.cpp), the relaxed exploration
// (reachability_exploration.cpp), folding and emission
// (reachability_emission.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/proposition.h"
#include "pddl/ground_problem.h"
#include "pddl/normalise.h"
#include "pddl/reader.h"
#include "pddl/tuple_table.h"
#include "pddl/type_hierarchy.h"

namespace pddl {

// What the pruning did, for a summary line.
struct GroundingSummary {
    std::size_t m_atoms_full = 0;       // fluents the full grounding names
    std::size_t m_actions_full = 0;     // bindings of action schemas the full grounding visits
    std::size_t m_atoms_reached = 0;    // atoms of declared predicates reached
    std::size_t m_static_folded = 0;    // reached atoms folded as constants
    std::size_t m_actions_reached = 0;  // action instances reached in the relaxed exploration
    std::size_t m_fluents = 0;          // fluents of the ground problem
    std::size_t m_actions = 0;          // actions of the ground problem
    double m_seconds = 0.0;             // wall-clock time of the whole grounding
};

class ReachabilityGrounder {
public:
    // reader must hold a parse; an undeclared variable is reported on messages.
    ReachabilityGrounder(Reader& reader, std::ostream& messages);
    ReachabilityGrounder(const ReachabilityGrounder&) = delete;
    ReachabilityGrounder& operator=(const ReachabilityGrounder&) = delete;

    // Runs once. The ground problem points into the reader's formulas.
    GroundProblem grounding();
    const GroundingSummary& summary() const { return m_summary; }

private:
    // An atom of a schema: its predicate and, per argument, an object
    // (>= 0) or a parameter p (as -1 - p).
    struct LiftedAtom {
        int pred;
        std::vector<int> args;
    };
    using Dnf = std::vector<std::vector<int>>;  // terms of lifted atom indices; {} false, {{}} true
    struct Effect {
        Dnf condition;
        std::vector<int> adds, dels;
    };
    struct Equality {
        std::vector<int> args;
        bool negated;
    };
    struct Schema {
        Structure* structure;
        bool derived;
        bool valid = true;  // false after an undeclared variable
        int params = 0;
        std::vector<LiftedAtom> atoms;
        std::map<std::vector<int>, int> atom_index;  // predicate and arguments -> index in atoms
        Dnf precondition;                      // the body, for a derived rule
        Effect direct;                         // condition unused
        std::vector<Effect> conditional;
        std::vector<Equality> equalities;
        std::vector<std::vector<int>> domain;  // qualifying objects per parameter, ascending
        std::vector<std::vector<char>> in_domain;
        std::vector<std::pair<Term*, int>> slots;  // variable arguments and their parameter
        std::vector<int> instances;            // binding ids made
    };
    // One join: the atoms that a binding needs reached, in join order.
    struct Alternative {
        int schema;
        std::vector<int> atoms;
        std::vector<std::size_t> seen;  // reached atoms per predicate of atoms at the last join
        bool joined = false;
    };

    // How the initial formula mentions an atom (m_init_bits).
    static constexpr std::uint8_t INIT_POSITIVE = 1;  // a positive conjunct of the top-level conjunction
    static constexpr std::uint8_t INIT_NEGATIVE = 2;  // a negative one
    static constexpr std::uint8_t INIT_INSIDE = 4;    // anywhere else (oneof, or, unknown)

    // What is read first (reachability_grounding.cpp).
    void normalise_formulas();
    void collect_objects();
    int object_index(const std::string& name);
    int predicate_index(const std::string* pred);
    void set_parameter_domains();
    void count_full_atoms();
    void scan_init();
    void scan_goal();
    int ground_atom(const Formula* atom);

    // The lifted schemas (reachability_schemas.cpp).
    void compile_schema(Structure& s, bool derived);
    int lifted_atom(Schema& schema, const Formula* atom);
    Dnf lifted_dnf(Schema& schema, const Formula* f);
    void collect_effect(Schema& schema, const Formula* f, Effect& effect, bool top);

    // The binding join (reachability_join.cpp).
    void add_alternatives(int schema);
    void join(Alternative& alt, std::size_t depth);
    void bind_rest(Schema& schema, int param);
    void binding_found(Schema& schema);
    int instance_atom(const Schema& schema, int lifted);

    // The relaxed exploration (reachability_exploration.cpp).
    int new_fact(int key, const int* args, int n, bool& fresh);
    void explore();
    // A relaxed operator from the scratch lists m_pre_facts, m_add_facts and m_del_facts.
    void add_op();
    void propagate();
    void reach(int fact);

    // Folding and emission (reachability_emission.cpp).
    void classify();
    // Whether the atom is one of a declared predicate, of its arity.
    bool declared(int atom) const;
    void emit_laws();
    void emit_binding(Schema& schema, int binding);
    void emit_rule(const Structure& s, const std::string& name);
    // The laws of an action binding, added to laws; false when it is never
    // executable, or changes nothing.
    bool executability_laws(const Structure& s, const std::string& name, common::PropositionList& laws) const;
    bool dynamic_laws(const Structure& s, const std::string& name, common::PropositionList& laws) const;
    bool fold(common::StringList& literals, bool effect) const;
    void fold_init();

    // Add/delete conflicts (reachability_mutexes.cpp): the laws of each
    // action, held back by emit_binding, settled knowing the problem's
    // mutexes and then emitted.
    void settle_conflicts();

    Reader& m_reader;
    std::ostream& m_messages;
    TypeHierarchy m_types;
    std::vector<const Term*> m_objects;  // the problem's objects, then the domain's constants
    QuantifierExpansion m_expansion;
    GroundProblem m_problem;
    GroundingSummary m_summary;

    // Objects by first mention; names met only in formulas have no terms.
    std::vector<std::string> m_object_names;
    std::vector<std::vector<const Term*>> m_object_terms;
    std::unordered_map<std::string, int> m_object_ids;
    // Predicates: the declared ones first.
    std::unordered_map<const std::string*, int> m_pred_ids;
    std::vector<const std::string*> m_pred_names;
    std::vector<const TermList*> m_pred_params;  // null for an undeclared predicate
    std::vector<char> m_pred_derived;

    std::vector<Schema> m_schemas;
    std::vector<Alternative> m_alternatives;

    // Facts: ground atoms (key = predicate) and bindings (key = predicate
    // count + schema), one id space.
    TupleTable m_facts;
    std::vector<char> m_reached;
    std::vector<char> m_deleted;
    std::vector<std::uint8_t> m_init_bits;  // INIT_* of each atom
    std::vector<char> m_in_goal;
    std::vector<std::vector<int>> m_watchers;  // ops waiting for each unreached fact
    std::vector<int> m_queue;
    // Reached atoms per predicate, and per predicate, argument and object.
    std::vector<std::vector<int>> m_reached_of;
    std::vector<std::vector<std::vector<std::vector<int>>>> m_reached_by_arg;

    // Relaxed operators over flat arrays: facts [begin, mid) are added,
    // [mid, end) deleted when the count of unreached preconditions is zero.
    std::vector<int> m_op_need;
    std::vector<std::size_t> m_op_begin;
    std::vector<std::size_t> m_op_mid;
    std::vector<std::size_t> m_op_end;
    std::vector<int> m_op_facts;
    std::vector<int> m_ready;

    // Scratch of the join and of instantiation.
    std::vector<int> m_binding;     // object per parameter, -1 while unbound
    std::vector<int> m_tuple;       // parameters bound by the join, innermost last
    std::vector<int> m_args;
    std::vector<int> m_atom_facts;  // fact of each lifted atom of the binding being made
    std::vector<int> m_pre_facts;
    std::vector<int> m_add_facts;
    std::vector<int> m_del_facts;

    std::unordered_map<std::string, bool> m_folded;  // constant atom name -> value

    // The laws of each emitted action, until settle_conflicts.
    std::vector<common::PropositionList> m_action_laws;
    std::unordered_map<std::string, int> m_fluent_facts;  // fluent name -> atom
    // How the initial formula mentions each atom, for the mutexes (pddl/mutexes.h).
    std::vector<int> m_init_mentions;
    std::vector<int> m_init_oneof;  // the top-level one-of it is a positive conjunct of alternatives of; -1, -2
    std::vector<int> m_init_conjunct_mentions;
    std::vector<std::vector<int>> m_init_alternatives;
    std::vector<std::pair<int, int>> m_init_exclusive;  // statements (or (not a) (not b))

    const std::string* m_equal = nullptr;
};

}  // namespace pddl
