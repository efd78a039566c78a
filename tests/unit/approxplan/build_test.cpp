// The literal step: numbering, laws, initial belief state and goal; and the
// executability test that reads the built conditions.
#include <gtest/gtest.h>

#include "tests/unit/approxplan/planner_fixture.h"

using namespace approx;
using namespace approx_test;

namespace {

// The init is a single formula, so several facts need an enclosing (and ...). The default goal is
// the empty conjunction, which asks for nothing.
std::string problem(const std::string& domain_items, const std::string& init, const std::string& goal = "(and)")
{
    return pddl_file(domain_items, "(:init " + init + ") (:goal " + goal + ")");
}

}  // namespace

// Numbers follow the sorted names, not the order of declaration: fluent i has literal 2*i and its
// negation 2*i+1. So b, declared first but sorted second, gets 2 and -b gets 3. Two fluents make
// four literals, and converting a number past them, such as 5, gives an empty name.
TEST(Build, LiteralNumberingAndNames)
{
    BuiltProblem p(problem("(:predicates (b) (a))", "(and)"));
    const LiteralTable& table = p->literal_table();
    EXPECT_EQ(table.ground("a"), 0);
    EXPECT_EQ(table.ground("-a"), 1);
    EXPECT_EQ(table.ground("b"), 2);
    EXPECT_EQ(table.ground("-b"), 3);
    EXPECT_EQ(table.convert(3), "-b");
    EXPECT_EQ(table.convert(5), "");
    EXPECT_EQ(table.size(), 4u);
}

TEST(BuildDeathTest, UnknownNamesAndTooManyFluentsEndTheRun)
{
    // The head is grounded first, so a dropped law's body is still checked.
    EXPECT_EXIT(BuiltProblem(problem("(:predicates (p)) (:action a :effect (when (q) (and (p) (not (p)))))", "(and)")),
                testing::ExitedWithCode(1), "");
    LiteralTable table;
    table.build({"a"});
    EXPECT_EXIT(table.ground("b"), testing::ExitedWithCode(1), "");
    common::StringList many;
    // The inclusive bound makes 32769 names; at two literals each that is 65538 numbers, more than
    // 16 bits can tell apart.
    for (int i = 0; i <= 32768; ++i)
        many.insert(std::to_string(i));
    EXPECT_EXIT(table.build(many), testing::ExitedWithCode(1), "");
}

// The head of flip would hold both p and -p. Its only law is dropped, and an action left without
// laws cannot be found by name.
TEST(Build, ContradictoryEffectDropsTheRecordAndItsAction)
{
    BuiltProblem p(problem("(:predicates (p)) (:action flip :effect (and (p) (not (p))))"
                           " (:action keep :effect (p))",
                           "(and)"));
    EXPECT_EQ(p.action("flip"), nullptr);
    EXPECT_NE(p.action("keep"), nullptr);
}

// Only one disjunct survives as the goal. The sets are {a,c} and {b}; compared element by element,
// {b} sorts last and is kept.
TEST(Build, DisjunctiveGoalKeepsTheDisjunctThatSortsLast)
{
    BuiltProblem p(problem("(:predicates (a) (b) (c))", "(and)", "(or (and (a) (c)) (and (b)))"));
    EXPECT_EQ(p->goal(), (Literals{p.literal("b")}));
}

TEST(Build, EmptyInitIsTheFirstEmptyState)
{
    // The empty state is interned before anything else: an empty init and
    // every empty successor are that one state.
    BuiltProblem p(problem("(:predicates (a)) (:action idle)", "(and)"));
    ASSERT_EQ(p->init_cstate().get_states()->size(), 1u);
    const State* s = p->init_cstate().get_states()->front();
    EXPECT_EQ(text_of(*p, s), "{}");
    const CState* next = p->next_cstate(&p->init_cstate(), p.action("idle"));
    // This compares pointers, not contents: the successor must hold the interned state itself. The
    // plan length still grows by one although nothing changed.
    EXPECT_EQ(next->get_states()->front(), s);
    EXPECT_EQ(next->get_plan_length(), 1);
}

// The disjunction gives the partial states {a} and {b}. The two laws close each to {a,b}, so the
// duplicates must merge after closure, not before it.
TEST(Build, InitialSetsEqualAfterClosureGiveOneState)
{
    BuiltProblem p(problem("(:predicates (a) (b)) (:derived (b) (a)) (:derived (a) (b))", "(or (a) (b))"));
    EXPECT_EQ(text_of(*p, &p->init_cstate()), "{{a,b}}");
}

TEST(Build, CompletedInitialStateSplitsOneOfsAndClosesTheWorld)
{
    const std::string text = pddl_file("(:predicates (armed) (safe) (x) (p ?o))",
                                       "(:objects a) (:init (and (oneof (armed) (safe)))) (:goal (and))");
    BuiltProblem plain(text);
    // Without completion the oneof adds no literal, which leaves one state where everything is
    // unknown.
    EXPECT_EQ(text_of(*plain, &plain->init_cstate()), "{{}}");
    BuiltProblem complete(text, true);
    // Members in the order of their sets of literal names.
    EXPECT_EQ(text_of(*complete, &complete->init_cstate()), "{{-armed,-p_a,safe,-x},{armed,-p_a,-safe,-x}}");
}

// goal() stays as written, while closed_goal() also holds b, which the law derives from a.
TEST(Build, ClosedGoalAddsWhatTheStaticLawsDerive)
{
    BuiltProblem p(problem("(:predicates (a) (b) (c)) (:derived (b) (a))", "(and)", "(and (a))"));
    EXPECT_EQ(p->goal(), (Literals{p.literal("a")}));
    EXPECT_EQ(p->closed_goal(), (Literals{p.literal("a"), p.literal("b")}));
}

TEST(Executability, ImpossibilityNeedsALiteralKnownFalse)
{
    Grounded g(problem("(:predicates (a) (b)) (:action go :precondition (a) :effect (b))", "(and (a))"));
    common::Proposition imposs;
    imposs.n_type = common::IMPOSSIBILITY;
    imposs.act_name = "go";
    imposs.precond = {"b"};
    // The impossibility is added by hand to the grounded laws, and this has to happen before the
    // planner is constructed from them.
    g.problem.m_propositions.push_back(imposs);
    Planner planner(g.problem, RunOptions());
    const Action* go = planner.find_action("go");
    ASSERT_NE(go, nullptr);
    // b is unknown in the initial state: the impossibility may hold.
    EXPECT_FALSE(go->is_executable(&planner.init_cstate()));

    // Builds a partial state: a fluent named neither way is unknown in it.
    auto state_of = [&](std::initializer_list<const char*> names) {
        LiteralBits bits(1);
        for (const char* n : names)
            bits.insert(planner.literal_table().ground(n));
        return State(&planner, bits);
    };
    const State known_false = state_of({"a", "-b"});
    EXPECT_TRUE(go->is_executable(&known_false));
    // Here the impossibility is ruled out by -b, but the precondition a is not known to hold, so
    // the action is still refused.
    const State no_exec = state_of({"-b"});
    EXPECT_FALSE(go->is_executable(&no_exec));
}
