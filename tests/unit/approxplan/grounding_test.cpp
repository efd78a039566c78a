// Grounding of predicates, actions and derived rules into laws in string form.
#include <gtest/gtest.h>

#include "planner_fixture.h"

namespace {

// Init and goal are empty, so the printed laws come from the domain items alone. With the default
// objects a and b, an untyped parameter has two bindings.
std::string laws_of(const std::string& domain_items, const std::string& objects = "a b")
{
    BuiltProblem p(pddl_file(domain_items, "(:objects " + objects + ") (:init (and)) (:goal (and))"), false,
                   false);
    return text_of(p.reader.m_propositions);
}

}  // namespace

// Two parameters over three objects give nine names for at, and free, having no parameters, gives
// one.
TEST(Grounding, FluentNamesOverObjectsThenConstants)
{
    BuiltProblem p(pddl_file("(:constants c) (:predicates (at ?x ?y) (free))",
                             "(:objects a b) (:init (and)) (:goal (and))"),
                   false, false);
    EXPECT_EQ(p.reader.m_fluents,
              (StringList{"at_a_a", "at_a_b", "at_a_c", "at_b_a", "at_b_b", "at_b_c", "at_c_a", "at_c_b",
                          "at_c_c", "free"}));
    // The constant is an object like the others, bound after them.
    ASSERT_EQ(p.reader.m_objects.size(), 3u);
    EXPECT_EQ(p.reader.m_objects.back().m_name, "c");
}

// The last parameter changes fastest: ?x stays a while ?y runs through a and b, then ?x becomes b.
// Each line reads as kind, ground name, body, head.
TEST(Grounding, BindingsRunWithTheFirstParameterSlowest)
{
    EXPECT_EQ(laws_of("(:predicates (p ?x ?y)) (:action go :parameters (?x ?y) :effect (p ?x ?y))"),
              "dynamic go_a_a [] -> [p_a_a]\n"
              "dynamic go_a_b [] -> [p_a_b]\n"
              "dynamic go_b_a [] -> [p_b_a]\n"
              "dynamic go_b_b [] -> [p_b_b]\n");
    // An action with neither precondition nor effect still gives one law, with both sides empty.
    EXPECT_EQ(laws_of("(:predicates (p)) (:action stop)"), "dynamic stop [] -> []\n");
}

// With the single object a, the two precondition disjuncts give two exec laws and (r ?x) gives the
// law with an empty body. The conditional effect gives one law per disjunct of its condition, each
// with the whole head -p_a,r_a.
TEST(Grounding, ActionLawsInOrder)
{
    // Executability per precondition disjunct, the unconditional effects, then
    // condition-major records of each conditional effect.
    EXPECT_EQ(laws_of("(:predicates (p ?x) (q ?x) (r ?x))"
                      "(:action act :parameters (?x)"
                      " :precondition (or (p ?x) (q ?x))"
                      " :effect (and (r ?x) (when (or (p ?x) (q ?x)) (and (not (p ?x)) (r ?x)))))",
                      "a"),
              "exec act_a [p_a] -> []\n"
              "exec act_a [q_a] -> []\n"
              "dynamic act_a [] -> [r_a]\n"
              "dynamic act_a [p_a] -> [-p_a,r_a]\n"
              "dynamic act_a [q_a] -> [-p_a,r_a]\n");
}

TEST(Grounding, TwoByThreeConditionalEffectGivesSixRecords)
{
    BuiltProblem p(pddl_file("(:predicates (p ?x) (q ?x))"
                             "(:action act :effect (forall (?y) (when (or (p a) (q a))"
                             " (and (p ?y) (q ?y)))))",
                             "(:objects a b c) (:init (and)) (:goal (and))"),
                   false, false);
    int conditional = 0;
    // The action has no precondition, so a law with a body can only come from the conditional
    // effect. Two disjuncts times three bindings of ?y make six; the two literals of the head stay
    // together, or there would be twelve.
    for (const Proposition& law : p.reader.m_propositions)
        conditional += !law.precond.empty();
    EXPECT_EQ(conditional, 6);
}

// The parameter ?x has the bindings a and b, so the same message appears twice. The error does not
// stop grounding: bad leaves no law behind, and good is still grounded.
TEST(Grounding, UndeclaredVariableIsReportedPerBindingAndDropsIt)
{
    testing::internal::CaptureStdout();
    const std::string laws =
        laws_of("(:predicates (p ?x) (q ?x)) (:action bad :parameters (?x) :precondition (p ?z)"
                " :effect (q ?x)) (:action good :effect (q a))");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nERROR: undeclared variable ?z\n\nERROR: undeclared variable ?z\n");
    EXPECT_EQ(laws, "dynamic good [] -> [q_a]\n");
}

// Equality is decided while grounding. Of the four bindings a_a and b_b fail and give no law; for
// the others the precondition leaves no literal, so no exec law appears.
TEST(Grounding, EqualityFiltersBindings)
{
    EXPECT_EQ(laws_of("(:predicates (p ?x ?y)) (:action mv :parameters (?x ?y)"
                      " :precondition (not (= ?x ?y)) :effect (p ?x ?y))"),
              "dynamic mv_a_b [] -> [p_a_b]\n"
              "dynamic mv_b_a [] -> [p_b_a]\n");
}

TEST(Grounding, DerivedRuleGivesOneStaticLawPerBodyDisjunct)
{
    EXPECT_EQ(laws_of("(:predicates (p ?x) (q ?x) (r ?x))"
                      "(:derived ?x (not (r ?x)) (or (p ?x) (q ?x)))",
                      "a"),
              "static derived#0_a [p_a] -> [-r_a]\n"
              "static derived#0_a [q_a] -> [-r_a]\n");
    // A body without literals gives one law with an empty body.
    EXPECT_EQ(laws_of("(:predicates (r ?x)) (:derived ?x (r ?x) (= ?x ?x))", "a"),
              "static derived#0_a [] -> [r_a]\n");
}

// The object plain is listed without a type, so it is not a block and touch has only the binding
// b1.
TEST(Grounding, TypedParametersTakeTheirObjectsOnly)
{
    EXPECT_EQ(laws_of("(:requirements :typing) (:types block) (:predicates (p ?x - block))"
                      "(:action touch :parameters (?x - block) :effect (p ?x))",
                      "b1 - block plain"),
              "dynamic touch_b1 [] -> [p_b1]\n");
}

TEST(InitialState, CompletedInitialStateSplitsOneOfsAndClosesTheWorld)
{
    const std::string text =
        pddl_file("(:predicates (armed) (safe) (x) (p ?o))",
                  "(:objects a) (:init (and (oneof (armed) (safe)))) (:goal (and))");
    BuiltProblem plain(text, false, false);
    // No set at all is printed here, not even an empty one: without completion the oneof adds
    // nothing to the init.
    EXPECT_EQ(text_of(plain.reader.m_init), "");
    BuiltProblem complete(text, true, false);
    // The oneof gives one set for each choice, with the other choice negated; x and p_a, which the
    // init does not mention, are then added as false. The minus sign sorts before letters, so
    // negated names come first.
    EXPECT_EQ(text_of(complete.reader.m_init), "{-armed,-p_a,-x,safe}{-p_a,-safe,-x,armed}");

    // "unknown" splits into the formula and its negation, also over several formulas.
    BuiltProblem unknown(pddl_file("(:predicates (p) (q))",
                                   "(:init (and (unknown (p) (q)))) (:goal (and))"),
                         true, false);
    // Fluents named under unknown are not closed to false: the set {p} says nothing about q.
    EXPECT_EQ(text_of(unknown.reader.m_init), "{-p,-q}{p}{p,q}{q}");

    // A fluent that a derived rule concludes is left to the rule.
    BuiltProblem derived(pddl_file("(:predicates (p) (d) (x)) (:derived (d) (p))",
                                   "(:init (and (p))) (:goal (and))"),
                         true, false);
    // Only x is closed to false. Adding -d would contradict the rule, which derives d from p.
    EXPECT_EQ(text_of(derived.reader.m_init), "{-x,p}");
}
