// The relaxed-plan heuristic against values worked out by hand: one member
// state, two members that need different actions, and a conditional effect
// that only some members need.
#include <gtest/gtest.h>

#include "approxplan/relaxed_plan.h"
#include "tests/unit/approxplan/planner_fixture.h"

using namespace approx;
using namespace approx_test;

namespace {

RelaxedPlan heuristic_of(BuiltProblem& p)
{
    return RelaxedPlan(p->actions(), p->static_laws(), p->literal_table().size(), p->goal());
}

std::span<State* const> members_of(const CState& c)
{
    return {c.get_states()->data(), c.get_states()->size()};
}

}  // namespace

TEST(RelaxedPlan, OneMemberCountsTheActionsOfTheRelaxedPlan)
{
    // p -a-> q -b-> r; g needs q and r (c), or r under d's condition; s
    // follows from r by a static law and costs nothing. Either way the plan
    // is a, b and one more: 3. Only a fires in the first layer.
    BuiltProblem p(pddl_file("(:predicates (p) (q) (r) (g) (s))"
                             " (:derived (s) (r))"
                             " (:action a :precondition (p) :effect (q))"
                             " (:action b :precondition (q) :effect (and (r) (not (p))))"
                             " (:action c :precondition (and (q) (r)) :effect (g))"
                             " (:action d :precondition (p) :effect (when (r) (g)))",
                             "(:init (and (p))) (:goal (and (g) (s)))"));
    RelaxedPlan h = heuristic_of(p);
    const CState& init = p->init_cstate();
    EXPECT_EQ(h.evaluate(*init.get_states()->front()->get_literals()), 3);
    EXPECT_EQ(h.evaluate(members_of(init)), 3);
    h.collect_helpful(members_of(init));
    EXPECT_TRUE(h.is_helpful(p->find_action("a") - p->actions().data()));
    for (const char* name : {"b", "c", "d"})
        EXPECT_FALSE(h.is_helpful(p->find_action(name) - p->actions().data())) << name;

    // The goal literals already known cost nothing; an unreachable goal is a dead end.
    LiteralBits done = *init.get_states()->front()->get_literals();
    done.insert(p.literal("g"));
    done.insert(p.literal("s"));
    EXPECT_EQ(h.evaluate(done), 0);
    BuiltProblem stuck(pddl_file("(:predicates (p) (g)) (:action a :precondition (g) :effect (p))",
                                 "(:init (and (p))) (:goal (and (g)))"));
    RelaxedPlan none = heuristic_of(stuck);
    EXPECT_EQ(none.evaluate(members_of(stuck->init_cstate())), RelaxedPlan::DEAD_END);
}

TEST(RelaxedPlan, MembersThatNeedDifferentActionsAddUp)
{
    // Member {p} needs a1 then a2, member {q} needs a3: 2 + 1. Each member's
    // first action is helpful.
    BuiltProblem p(pddl_file("(:predicates (p) (q) (m) (g))"
                             " (:action a1 :precondition (p) :effect (m))"
                             " (:action a2 :precondition (m) :effect (g))"
                             " (:action a3 :precondition (q) :effect (g))",
                             "(:init (and (oneof (p) (q)))) (:goal (and (g)))"),
                   true);
    RelaxedPlan h = heuristic_of(p);
    const CState& init = p->init_cstate();
    ASSERT_EQ(init.get_states()->size(), 2u);
    for (const State* s : *init.get_states())
        EXPECT_EQ(h.evaluate(*s->get_literals()), s->holds(p.literal("p")) ? 2 : 1);
    EXPECT_EQ(h.evaluate(members_of(init)), 3);
    h.collect_helpful(members_of(init));
    for (const char* name : {"a1", "a3"})
        EXPECT_TRUE(h.is_helpful(p->find_action(name) - p->actions().data())) << name;
    EXPECT_FALSE(h.is_helpful(p->find_action("a2") - p->actions().data()));
}

TEST(RelaxedPlan, ConditionalEffectCountsOnlyForTheMembersThatNeedIt)
{
    // dunk disarms only where armed; the safe member needs nothing. The
    // empty toilet (first layer: flush) is needed by both.
    BuiltProblem p(pddl_file("(:predicates (armed) (safe) (clear))"
                             " (:action flush :effect (clear))"
                             " (:action dunk :precondition (clear) :effect (when (armed) (and (safe) (not (armed)))))",
                             "(:init (and (oneof (armed) (safe)))) (:goal (and (safe)))"),
                   true);
    RelaxedPlan h = heuristic_of(p);
    const CState& init = p->init_cstate();
    ASSERT_EQ(init.get_states()->size(), 2u);
    for (const State* s : *init.get_states())
        EXPECT_EQ(h.evaluate(*s->get_literals()), s->holds(p.literal("armed")) ? 2 : 0);
    EXPECT_EQ(h.evaluate(members_of(init)), 2);
    h.collect_helpful(members_of(init));
    EXPECT_TRUE(h.is_helpful(p->find_action("flush") - p->actions().data()));
    EXPECT_FALSE(h.is_helpful(p->find_action("dunk") - p->actions().data()));

    // Once the bomb is disarmed in every member, the belief state is a goal: 0.
    const CState* after = p->next_cstate(p->next_cstate(&init, p.action("flush")), p.action("dunk"));
    EXPECT_EQ(h.evaluate(members_of(*after)), 0);
}
