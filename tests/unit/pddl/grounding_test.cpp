// Grounding of predicates, actions and derived rules into the ground
// problem: fluents, ground actions, laws in string form, the normalised
// initial formula and goal, and the closed world; and the test that drops
// contradictory laws.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "pddl/laws.h"
#include "tests/unit/pddl/pddl_text.h"

using namespace pddl;
using namespace pddl_test;
using common::StringList;

namespace {

// Init and goal are empty, so the laws in the text come from the domain items alone, one line for
// each law.
std::string laws_of(const std::string& domain_items, const std::string& objects = "a b")
{
    Grounded g(pddl_file(domain_items, "(:objects " + objects + ") (:init (and)) (:goal (and))"));
    return text_of(g.problem.m_propositions);
}

// Writes name=(schema objects) with a space after each action, so expected strings end in a space.
std::string actions_of(const GroundProblem& problem)
{
    std::string out;
    for (const GroundAction& a : problem.m_actions) {
        out += a.m_name + "=(" + a.m_schema;
        for (const std::string& o : a.m_objects)
            out += " " + o;
        out += ") ";
    }
    return out;
}

}  // namespace

// The two parameters of at range over a, b and the constant c, which gives 3 * 3 = 9 names; free
// takes no arguments and adds one more.
TEST(Grounding, FluentNamesOverObjectsThenConstants)
{
    Grounded g(pddl_file("(:constants c) (:predicates (at ?x ?y) (free)) (:action go :parameters (?x))",
                         "(:objects a b) (:init (and)) (:goal (and))"));
    EXPECT_EQ(g.problem.m_fluents, (StringList{"at_a_a", "at_a_b", "at_a_c", "at_b_a", "at_b_b", "at_b_c", "at_c_a",
                                               "at_c_b", "at_c_c", "free"}));
    // The constant is an object like the others, bound after them; the
    // problem's objects stay as parsed.
    EXPECT_EQ(actions_of(g.problem), "go_a=(go a) go_b=(go b) go_c=(go c) ");
    EXPECT_EQ(g.reader->m_objects.size(), 2u);
}

TEST(Grounding, GroundActionsKeepTheirSchemaAndObjects)
{
    // A plan writer prints (go-down e0 f1 f0) from these, whatever "_" the names hold.
    // Derived rules are no actions, and a binding that equality drops is none either.
    Grounded g(pddl_file("(:requirements :typing) (:types elevator floor) (:predicates (at ?e ?f))"
                         " (:derived ?e - elevator (at ?e ?e) (at ?e ?e))"
                         " (:action go-down :parameters (?e - elevator ?f ?g - floor)"
                         " :precondition (not (= ?f ?g)) :effect (at ?e ?g)) (:action stop)",
                         "(:objects e_0 - elevator f1 f0 - floor) (:init (and)) (:goal (and))"));
    // ?f and ?g give four bindings over f1 and f0, and the equality drops f1 f1 and f0 f0. The
    // other two come in declaration order, f1 first. In go-down_e_0_f1_f0 the name alone no longer
    // tells where e_0 ends, which is why schema and objects are kept apart.
    EXPECT_EQ(actions_of(g.problem),
              "go-down_e_0_f1_f0=(go-down e_0 f1 f0) go-down_e_0_f0_f1=(go-down e_0 f0 f1) stop=(stop) ");
}

// The last parameter changes fastest, like the last digit of a counter.
TEST(Grounding, BindingsRunWithTheFirstParameterSlowest)
{
    EXPECT_EQ(laws_of("(:predicates (p ?x ?y)) (:action go :parameters (?x ?y) :effect (p ?x ?y))"),
              "dynamic go_a_a [] -> [p_a_a]\n"
              "dynamic go_a_b [] -> [p_a_b]\n"
              "dynamic go_b_a [] -> [p_b_a]\n"
              "dynamic go_b_b [] -> [p_b_b]\n");
    // No parameters means one empty binding, not none, and an action without an effect still gets
    // a dynamic law with both sides empty.
    EXPECT_EQ(laws_of("(:predicates (p)) (:action stop)"), "dynamic stop [] -> []\n");
}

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
    // The forall expands to one when for each of a, b and c, and the condition has two disjuncts:
    // 3 * 2 = 6 records, each with both p and q of its object in the head. The action has no
    // precondition, so no exec law adds to the count of laws with a body.
    Grounded g(pddl_file("(:predicates (p ?x) (q ?x))"
                         "(:action act :effect (forall (?y) (when (or (p a) (q a))"
                         " (and (p ?y) (q ?y)))))",
                         "(:objects a b c) (:init (and)) (:goal (and))"));
    int conditional = 0;
    for (const common::Proposition& law : g.problem.m_propositions)
        conditional += !law.precond.empty();
    EXPECT_EQ(conditional, 6);
}

// ?z fails once for a and once for b, hence two equal messages and a count of 2. Both bindings of
// bad are dropped whole, leaving neither a law nor a ground action, while good is grounded as
// usual.
TEST(Grounding, UndeclaredVariableIsReportedPerBindingAndDropsIt)
{
    auto reader = parse_text(pddl_file("(:predicates (p ?x) (q ?x)) (:action bad :parameters (?x)"
                                       " :precondition (and (p ?z) (q ?w)) :effect (q ?x)) (:action good :effect (q a))",
                                       "(:objects a b) (:init (and)) (:goal (and))"));
    std::ostringstream messages;
    const GroundProblem problem = Grounder(*reader, messages).grounding();
    // The first atom that fails stops the binding, so ?w is never reported.
    EXPECT_EQ(messages.str(), "\nERROR: undeclared variable ?z\n\nERROR: undeclared variable ?z\n");
    EXPECT_EQ(problem.m_undeclared_variables, 2);
    EXPECT_EQ(text_of(problem.m_propositions), "dynamic good [] -> [q_a]\n");
    EXPECT_EQ(actions_of(problem), "good=(good) ");
}

// An equality is decided while binding and leaves no literal behind. Of the four bindings a a and
// b b fail, and the two that remain have no exec law, since nothing is left of their precondition.
TEST(Grounding, EqualityFiltersBindings)
{
    EXPECT_EQ(laws_of("(:predicates (p ?x ?y)) (:action mv :parameters (?x ?y)"
                      " :precondition (not (= ?x ?y)) :effect (p ?x ?y))"),
              "dynamic mv_a_b [] -> [p_a_b]\n"
              "dynamic mv_b_a [] -> [p_b_a]\n");
}

// The first formula after the parameters is the head and the second the body, so the body ends up
// left of the arrow. The head may be a negative literal. The number after # tells the rules apart,
// and the objects follow it.
TEST(Grounding, DerivedRuleGivesOneStaticLawPerBodyDisjunct)
{
    EXPECT_EQ(laws_of("(:predicates (p ?x) (q ?x) (r ?x))"
                      "(:derived ?x (not (r ?x)) (or (p ?x) (q ?x)))",
                      "a"),
              "static derived#0_a [p_a] -> [-r_a]\n"
              "static derived#0_a [q_a] -> [-r_a]\n");
    // A body without literals gives one law with an empty body.
    EXPECT_EQ(laws_of("(:predicates (r ?x)) (:derived ?x (r ?x) (= ?x ?x))", "a"), "static derived#0_a [] -> [r_a]\n");
}

// With :typing on, plain has no declared type and so does not qualify as a block.
TEST(Grounding, TypedParametersTakeTheirObjectsOnly)
{
    EXPECT_EQ(laws_of("(:requirements :typing) (:types block) (:predicates (p ?x - block))"
                      "(:action touch :parameters (?x - block) :effect (p ?x))",
                      "b1 - block plain"),
              "dynamic touch_b1 [] -> [p_b1]\n");
}

TEST(Grounding, InitMovesNegationsInButTheGoalKeepsThem)
{
    // Both formulas hold the same negated and, so the two trees differ only by the pass that the
    // goal does not get. The forall in the init becomes a right chain over a and b, ended by null.
    Grounded g(pddl_file("", "(:objects a b) (:init (and (not (and (p) (q))) (forall (?x) (r ?x))))"
                             " (:goal (not (and (p) (q))))"));
    EXPECT_EQ(tree(g.problem.m_init), "and(and(_,or(or(_,!p),!q)),and(r(?x),and(r(?x),_)))");
    EXPECT_EQ(tree(g.problem.m_goal), "not(and(and(_,p),q),_)");
    // An empty formula is null, and grounding passes it on as null.
    Grounded empty(pddl_file(""));
    EXPECT_EQ(empty.problem.m_init, nullptr);
    EXPECT_EQ(empty.problem.m_goal, nullptr);
}

// The result is the fluents minus those named in the init or in a rule head, whatever their sign.
// In the first row the fluents are armed, safe, x and p_a; the oneof names two, so p_a and x
// remain. In the third row the negated head still takes d out, while p, which occurs only in the
// rule's body, counts as false. A denied or unknown atom is mentioned too, so the last row leaves
// nothing.
TEST(Grounding, ClosedWorldIsWhatNeitherInitNorRulesMention)
{
    struct Case {
        std::string domain;
        std::string objects;
        std::string init;
        StringList expected;
    };
    const std::vector<Case> cases = {
        {"(:predicates (armed) (safe) (x) (p ?o))", "a", "(and (oneof (armed) (safe)))", {"p_a", "x"}},
        // A fluent that a derived rule concludes is left to the rule.
        {"(:predicates (p) (d) (x)) (:derived (d) (p))", "", "(and (p))", {"x"}},
        {"(:predicates (p) (d)) (:derived (not (d)) (p))", "a", "(and (= a a))", {"p"}},
        {"(:predicates (p ?o))", "a b", "(and (not (p a)) (unknown (p b)))", {}},
    };
    for (const Case& c : cases) {
        Grounded g(pddl_file(c.domain, "(:objects " + c.objects + ") (:init " + c.init + ") (:goal (and))"));
        EXPECT_EQ(g.problem.closed_world_false(), c.expected) << c.domain << " " << c.init;
    }
}

// The complement has to match the whole name exactly: a_b is not a_b_c, at-x is not at_x, and Z is
// not z. In the longest true row, -p and p are found although b stands between them.
TEST(Laws, ContradictoryHeadsHoldALiteralAndItsComplement)
{
    const std::vector<std::pair<StringList, bool>> cases = {
        {{}, false},
        {{"p"}, false},
        {{"-p"}, false},
        {{"-p", "p"}, true},
        {{"-a", "-p", "b", "p", "z"}, true},
        {{"-a_b", "-p", "a", "a_b_c", "q"}, false},
        {{"-at-x", "-at_x", "at-x_y", "at_x_y"}, false},
        {{"-Z", "a", "z"}, false},
        {{"-z", "Z", "z"}, true},
    };
    for (const auto& [head, contradictory] : cases) {
        common::Proposition law;
        // The verdict rests on the head alone, so the other fields keep their defaults.
        law.effect = head;
        EXPECT_EQ(contradictory_head(law), contradictory) << text_of(common::StringList2{head});
    }
}

TEST(Grounding, PredicateTypesRestrictNothingUnderTheStandardReading)
{
    // at is declared over places; the action and the problem put cities there.
    const std::string text =
        pddl_file("(:requirements :typing) (:types place city van) (:predicates (at ?p - place))"
                  " (:action drive :parameters (?a ?b - city) :precondition (at ?a)"
                  " :effect (and (not (at ?a)) (at ?b)))",
                  "(:objects c0 c1 - city p0 - place v0 - van) (:init (and (at c0))) (:goal (at c1))");
    // The dialect's fluents are those of the declared types; the standard
    // reading adds the cities, and no object that no atom can hold.
    EXPECT_EQ(Grounded(text).problem.m_fluents, StringList{"at_p0"});
    auto reader = parse_text(text);
    const GroundProblem standard = Grounder(*reader, std::cout, Reading::STANDARD).grounding();
    EXPECT_EQ(standard.m_fluents, (StringList{"at_c0", "at_c1", "at_p0"}));
}
