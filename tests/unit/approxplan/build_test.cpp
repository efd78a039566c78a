// The literal step: numbering, laws, initial belief state and goal; and the
// executability test that reads the built conditions.
#include <gtest/gtest.h>

#include "planner_fixture.h"

namespace {

std::string problem(const std::string& domain_items, const std::string& init, const std::string& goal = "(and)")
{
    return pddl_file(domain_items, "(:init " + init + ") (:goal " + goal + ")");
}

}  // namespace

TEST(Build, LiteralNumberingAndNames)
{
    BuiltProblem p(problem("(:predicates (b) (a))", "(and)"));
    EXPECT_EQ(p->ground("a"), 0);
    EXPECT_EQ(p->ground("-a"), 1);
    EXPECT_EQ(p->ground("b"), 2);
    EXPECT_EQ(p->ground("-b"), 3);
    EXPECT_EQ(p->convert(3), "-b");
    EXPECT_EQ(p->convert(5), "");
    EXPECT_EQ(p->m_literals, (Literals{0, 1, 2, 3}));
}

TEST(Build, ContradictoryEffectDropsTheRecordAndItsAction)
{
    BuiltProblem p(problem("(:predicates (p)) (:action flip :effect (and (p) (not (p))))"
                           " (:action keep :effect (p))",
                           "(and)"));
    EXPECT_EQ(p.action("flip"), nullptr);
    ASSERT_NE(p.action("keep"), nullptr);
    EXPECT_EQ(p->m_actions.size(), 1u);
}

TEST(Build, DisjunctiveGoalKeepsTheDisjunctThatSortsLast)
{
    BuiltProblem p(problem("(:predicates (a) (b) (c))", "(and)", "(or (and (a) (c)) (and (b)))"));
    EXPECT_EQ(p.reader.m_goal, (StringList{"b"}));
    EXPECT_EQ(p->m_goal, (Literals{p->ground("b")}));
}

TEST(Build, EmptyInitIsTheConstructorsEmptyState)
{
    BuiltProblem p(problem("(:predicates (a))", "(and)"));
    ASSERT_EQ(p->m_init_cstate.get_states()->size(), 1u);
    const State* s = p->m_init_cstate.get_states()->front();
    EXPECT_EQ(s->get_serial(), (*p->m_states.begin())->get_serial());
    EXPECT_EQ(s->get_literals()->count(), 0u);
    EXPECT_EQ(p->m_states.size(), 1u);
}

TEST(Build, InitialSetsEqualAfterClosureGiveOneState)
{
    BuiltProblem p(problem("(:predicates (a) (b)) (:derived (b) (a)) (:derived (a) (b))", "(or (a) (b))"));
    EXPECT_EQ(text_of(*p, &p->m_init_cstate), "{{a,b}}");
}

TEST(Build, ClosedGoalAddsWhatTheStaticLawsDerive)
{
    BuiltProblem p(problem("(:predicates (a) (b) (c)) (:derived (b) (a))", "(and)", "(and (a))"));
    EXPECT_EQ(p->m_goal, (Literals{p->ground("a")}));
    EXPECT_EQ(p->m_closed_goal, (Literals{p->ground("a"), p->ground("b")}));
}

TEST(Executability, ImpossibilityNeedsALiteralKnownFalse)
{
    BuiltProblem p(problem("(:predicates (a) (b)) (:action go :precondition (a) :effect (b))", "(and (a))"),
                   false, false);
    Proposition imposs;
    imposs.n_type = IMPOSSIBILITY;
    imposs.act_name = "go";
    imposs.precond = {"b"};
    p.reader.m_propositions.push_back(imposs);
    p->build();
    const Action* go = p.action("go");
    ASSERT_NE(go, nullptr);
    // b is unknown in the initial state: the impossibility may hold.
    EXPECT_FALSE(go->is_executable(&p->m_init_cstate));

    State known_false(p.planner.get());
    known_false.add(p->ground("a"));
    known_false.add(p->ground("-b"));
    EXPECT_TRUE(go->is_executable(&known_false));
    State no_exec(p.planner.get());
    no_exec.add(p->ground("-b"));
    EXPECT_FALSE(go->is_executable(&no_exec));
}
