// Derived predicates compiled into the conditions that name them: each
// compiled condition must be the formula the user could have written in its
// place, node for node (names, types, the marks of variables and constants),
// and rules that cannot be compiled away are refused with the reader unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pddl/derived_predicates.h"
#include "pddl/reader.h"

using namespace pddl;

namespace {

// Builds a fresh reader for each call, so compiling one case changes nothing that another case
// reads. The caller owns the result, and the formulas the tests describe are reached through it,
// so it must stay alive while they are in use.
std::unique_ptr<Reader> parse(const std::string& text)
{
    auto reader = std::make_unique<Reader>();
    reader->m_standard_reading = true;
    // The stream reads straight from the caller's string without a copy, so the text has to
    // outlive it; it is closed before the function returns. Mode "r" never writes to the buffer,
    // which is why casting away const does no harm.
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    reader->read(in, std::cerr);
    std::fclose(in);
    return reader;
}

// Every member that tells one formula from another before grounding.
std::string describe(const Formula* f)
{
    // A missing child is printed too, so a node with one child cannot look like a node with two.
    // It also ends the recursion.
    if (f == nullptr)
        return "_";
    auto terms = [](const TermList& list) {
        std::string out;
        for (const Term& t : list) {
            // The "!" keeps a constant apart from a variable that has the same name and value.
            out += " " + t.m_name + "=" + t.m_value + (t.m_is_const ? "!" : "");
            for (const std::string& type : t.m_written_types)
                out += ":" + type;
        }
        return out;
    };
    // An atom carries its negation in its own flag, so a negated atom prints as "(not p ...)"
    // while a negation node prints as "not[](...)". The two stay distinguishable even where they
    // mean the same.
    if (f->m_type == OP_ATOM)
        return (f->m_negated ? "(not " : "(") + *f->m_pred + terms(f->m_args) + ")";
    // Indexed by m_type, so the order must follow the values of the operator enumeration. "atom"
    // is never printed from here, because atoms have returned above, but it holds the place that
    // keeps "oneof" at the right index.
    static const char* const kinds[] = {"and", "or", "not", "forall", "exists", "when", "atom", "oneof"};
    return std::string(kinds[f->m_type]) + "[" + terms(f->m_vars) + "](" + describe(f->m_left) + "," +
           describe(f->m_right) + ")";
}

// Only on and clear restrict their arguments to blocks. The two constants let a case set a head's
// constant against an equal one and a different one.
const std::string PREDICATES =
    "(:requirements :typing :derived-predicates) (:types block) (:constants t0 t1 - block)"
    " (:predicates (on ?x ?y - block) (p ?x) (s) (clear ?x - block) (q ?x) (r ?x) (covered ?x) (above ?x ?y)"
    " (high ?x) (near ?x ?y))";

// A domain of the predicates above with the rules, an action with the
// precondition and effect, and a problem with the goal.
std::string input(const std::string& rules, const std::string& precondition,
                  const std::string& effect = "(s)", const std::string& goal = "(s)")
{
    // The types of the parameters matter to the cases: ?y is a block and fits the head of clear as
    // it is, while ?z is untyped and needs a guard there.
    return "(define (domain d) " + PREDICATES + " " + rules +
           " (:action a :parameters (?y - block ?z) :precondition " + precondition + " :effect " + effect +
           "))\n(define (problem p) (:domain d) (:init (and)) (:goal " + goal + "))\n";
}

// The action's precondition, effect and the goal once the rules are compiled away.
std::string compiled(const std::string& text)
{
    auto reader = parse(text);
    std::string reason;
    // EXPECT rather than ASSERT, since gtest's fatal assertions can only stand in functions that
    // return void.
    EXPECT_TRUE(compile_derived_predicates(*reader, reason)) << reason;
    EXPECT_TRUE(reader->m_domain.m_derived_defs.empty());
    // Taken after compiling, so it shows the rewritten formulas. front() needs at least one action
    // in the text, which input() supplies.
    const Structure& action = reader->m_domain.m_action_defs.front();
    return describe(action.m_precondition) + "\n" + describe(action.m_effect) + "\n" +
           describe(reader->m_goal_formula);
}

// The body binds ?y, which is also the action's parameter in input(). Pasted in unrenamed, (clear
// ?y) would become a condition on (on ?y ?y) instead of on another block above ?y.
const std::string CLEAR = "(:derived (clear ?x - block) (not (exists (?y - block) (on ?y ?x))))";

TEST(DerivedPredicates, EachDerivedAtomBecomesWhatTheUserCouldHaveWrittenInItsPlace)
{
    struct Case {
        const char* what;
        std::string rules, precondition, expected;
    };
    // In the expected texts a fresh suffix belongs to the inlined atom, not to the variable: the
    // guard case has ?x-1 and ?y-1 from one atom, while high gives ?y-1 and the above inside it
    // gives ?w-2. The guard itself makes the condition false for a ?z that is no block, since no
    // ?x-1 can equal it.
    const Case cases[] = {
        {"the body's bound ?y is renamed, so the argument ?y is not captured", CLEAR, "(clear ?y)",
         "(not (exists (?y-1 - block) (on ?y-1 ?y)))"},
        {"a name used in the condition is not taken again", CLEAR, "(forall (?y-1 - block) (clear ?y-1))",
         "(forall (?y-1 - block) (not (exists (?y-2 - block) (on ?y-2 ?y-1))))"},
        {"a constant argument", CLEAR, "(clear t0)", "(not (exists (?y-1 - block) (on ?y-1 t0)))"},
        {"a negated atom: its definition negated, the double negation gone", CLEAR, "(not (clear ?y))",
         "(exists (?y-1 - block) (on ?y-1 ?y))"},
        {"a negated atom whose body is an atom", "(:derived (q ?x) (p ?x))", "(and (s) (not (q ?z)))",
         "(and (s) (not (p ?z)))"},
        {"a negated atom whose body is compound", "(:derived (q ?x) (and (p ?x) (s)))", "(not (q ?z))",
         "(not (and (p ?z) (s)))"},
        {"several rules of one head: their disjunction", "(:derived (r ?x) (p ?x)) (:derived (r ?x) (s))",
         "(not (r ?z))", "(not (or (p ?z) (s)))"},
        {"three rules", "(:derived (r ?x) (p ?x)) (:derived (r ?x) (s)) (:derived (r ?w) (q ?w))", "(r ?z)",
         "(or (p ?z) (s) (q ?z))"},
        {"a body variable outside the head is existential, untyped",
         "(:derived (covered ?x) (on ?w ?x))", "(covered ?y)", "(exists (?w-1) (on ?w-1 ?y))"},
        {"a parameter outside the head is existential, of its type",
         "(:derived ?x ?w - block (covered ?x) (on ?w ?x))", "(covered ?y)",
         "(exists (?w-1 - block) (on ?w-1 ?y))"},
        {"a derived atom in a body, inlined in turn, its names fresh again; rules in any order",
         "(:derived (high ?x) (exists (?y) (above ?x ?y)))"
         " (:derived (above ?x ?y) (or (on ?x ?y) (exists (?w) (and (on ?x ?w) (on ?w ?y)))))",
         "(high ?z)", "(exists (?y-1) (or (on ?z ?y-1) (exists (?w-2) (and (on ?z ?w-2) (on ?w-2 ?y-1)))))"},
        {"a head type wider than the argument's: no guard", "(:derived (q ?x - object) (p ?x))", "(q ?y)",
         "(p ?y)"},
        {"a head type narrower than the argument's: an equality guard", CLEAR, "(clear ?z)",
         "(exists (?x-1 - block) (and (= ?x-1 ?z) (not (exists (?y-1 - block) (on ?y-1 ?x-1)))))"},
        {"a constant in the head: an equality with a variable, none with itself",
         "(:derived (near t0 ?x) (p ?x))", "(and (near ?y ?z) (near t0 t0))", "(and (and (= ?y t0) (p ?z)) (p t0))"},
        {"a variable the head repeats: an equality", "(:derived ?x (near ?x ?x) (p ?x))", "(near ?y ?z)",
         "(and (= ?z ?y) (p ?y))"},
        {"a constant the head's constant rules out: no rule left, false", "(:derived (near t0 ?x) (p ?x))",
         "(near t1 ?z)", "(or)"},
        {"an empty body", "(:derived (r ?x) (and))", "(r ?y)", "(and)"},
    };
    for (const Case& c : cases) {
        // The expected condition is parsed and compiled as well, with no rules, so both sides get
        // the parser's nesting and marks and the table can stay in PDDL. The comparison also
        // covers the effect and the goal, which must remain (s).
        const std::string expected = compiled(input("", c.expected));
        EXPECT_EQ(compiled(input(c.rules, c.precondition)), expected) << c.what;
    }
}

TEST(DerivedPredicates, AConstantOfAnotherTypeMatchesNoRule)
{
    // Written out in full because it needs two unrelated types, and PREDICATES declares only
    // block.
    const std::string text =
        "(define (domain d) (:requirements :typing) (:types block ball) (:constants b0 - ball)"
        " (:predicates (clear ?x - block) (on ?x ?y - block)) " + CLEAR +
        " (:action a :precondition (not (clear b0)) :effect (and)))\n"
        "(define (problem p) (:domain d) (:init (and)) (:goal (and)))\n";
    auto reader = parse(text);
    std::string reason;
    ASSERT_TRUE(compile_derived_predicates(*reader, reason));
    // With no rule left the atom becomes a disjunction without children, which is false, so its
    // negation holds. The negation is now a node of its own over that empty "or".
    EXPECT_EQ(describe(reader->m_domain.m_action_defs.front().m_precondition), "not[](or[](_,_),_)");
}

TEST(DerivedPredicates, ConditionsOfEffectsAndTheGoalAreCompiledButNotWhatEffectsChange)
{
    // The derived predicate stands only in the condition of the "when"; the changed atoms are all
    // p, which has no rule and must come out as written.
    const std::string effect = "(and (p ?y) (forall (?v - block) (when (and (clear ?v) (not (clear ?y))) (p ?v))))";
    // The suffixes run on from the effect into the goal: 1 and 2 for the two atoms of the "when",
    // 3 for the one in the goal.
    EXPECT_EQ(compiled(input(CLEAR, "(s)", effect, "(exists (?v - block) (clear ?v))")),
              compiled(input("", "(s)",
                             "(and (p ?y) (forall (?v - block) (when (and (not (exists (?y-1 - block) (on ?y-1 ?v)))"
                             " (exists (?y-2 - block) (on ?y-2 ?y))) (p ?v))))",
                             "(exists (?v - block) (not (exists (?y-3 - block) (on ?y-3 ?v))))")));
}

TEST(DerivedPredicates, RulesThatCannotBeCompiledAwayAreRefusedAndTheReaderKept)
{
    struct Case {
        std::string rules, effect, init, reason;
    };
    // The use of near lies under an "or", an "exists" and an "and", so a cycle through it is found
    // only by searching the whole body.
    const std::string above = "(:derived (above ?x ?y) (or (on ?x ?y) (exists (?w) (and (on ?x ?w) (near ?w ?y)))))";
    // A cycle's reason names its members only: in the second case s has a rule too but is left
    // out. In the third, q needs r, r needs high and high needs q, and the alternative (p ?x) does
    // not break the cycle.
    const Case cases[] = {
        {above + " (:derived (near ?x ?y) (above ?x ?y))", "(p ?y)", "",
         "the derived predicates above and near are defined recursively"},
        {"(:derived (s) (p t0)) (:derived (r ?x) (and (q ?x) (not (r ?x))))", "(p ?y)", "",
         "the derived predicate r is defined recursively"},
        {"(:derived (q ?x) (r ?x)) (:derived (r ?x) (high ?x)) (:derived (high ?x) (or (p ?x) (q ?x)))", "(p ?y)", "",
         "the derived predicates q, r and high are defined recursively"},
        {"(:derived (not (r t0)) (s))", "(p ?y)", "",
         "a rule of r derives its negation; the head of a derived rule is an atom"},
        {CLEAR, "(when (s) (clear ?y))", "", "action a changes clear, a derived predicate"},
        {CLEAR, "(s)", "(oneof (clear t0) (s))", "the initial state states clear, a derived predicate"},
    };
    for (const Case& c : cases) {
        // Precondition and goal both use clear, so the cases with CLEAR contain atoms that could
        // be compiled before the effect or the initial state causes the refusal.
        const std::string text = "(define (domain d) " + PREDICATES + " " + c.rules +
                                 " (:action a :parameters (?y - block) :precondition (clear ?y) :effect " +
                                 c.effect + "))\n(define (problem p) (:domain d) (:init (and " + c.init +
                                 ")) (:goal (clear t0)))\n";
        auto reader = parse(text);
        // Kept as text, so a formula rewritten in place before the refusal would show up in the
        // comparison below.
        const std::string before = describe(reader->m_domain.m_action_defs.front().m_precondition) +
                                   describe(reader->m_goal_formula);
        std::string reason;
        EXPECT_FALSE(compile_derived_predicates(*reader, reason)) << c.rules;
        EXPECT_EQ(reason, c.reason);
        EXPECT_FALSE(reader->m_domain.m_derived_defs.empty());
        EXPECT_EQ(describe(reader->m_domain.m_action_defs.front().m_precondition) +
                      describe(reader->m_goal_formula), before);
    }
}

}  // namespace
