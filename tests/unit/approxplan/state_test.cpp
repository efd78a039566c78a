// Literal sets, closure under static laws and the pc/ph successor states.
#include <gtest/gtest.h>

#include "tests/unit/approxplan/planner_fixture.h"

using namespace approx;
using namespace approx_test;

TEST(LiteralBits, EqualityAndHashIgnoreTrailingZeroWords)
{
    // The first empty state has no words; states made later have the full count.
    LiteralBits none;
    LiteralBits empty(3);
    EXPECT_TRUE(none == empty);
    EXPECT_EQ(none.hash(), empty.hash());
    LiteralBits low(1);
    low.insert(5);
    LiteralBits padded(3);
    padded.insert(5);
    EXPECT_TRUE(low == padded);
    EXPECT_EQ(low.hash(), padded.hash());
    padded.insert(130);
    EXPECT_FALSE(low == padded);
    EXPECT_TRUE(padded.contains(130) && !low.contains(130));
    // A copy into another memory resource is the same set.
    std::pmr::monotonic_buffer_resource arena;
    const LiteralBits copy(padded, &arena);
    EXPECT_TRUE(copy == padded);
    EXPECT_EQ(LiteralBits::complements(0b0110), 0b1001u);
}

namespace {

const char* const LAWS_DOMAIN =
    "(:predicates (p) (q) (r) (s))"
    " (:derived (s) (and))";  // an empty body: s holds in every closed state

}  // namespace

TEST(Closure, LawsApplyUntilNothingChangesWhateverTheirOrder)
{
    for (const char* laws : {"(:derived (q) (p)) (:derived (r) (q))", "(:derived (r) (q)) (:derived (q) (p))"}) {
        BuiltProblem p(pddl_file(std::string(LAWS_DOMAIN) + laws, "(:init (and (p))) (:goal (and))"));
        EXPECT_EQ(text_of(*p, &p->init_cstate()), "{{p,q,r,s}}") << laws;
    }
    // A head that contradicts the state is added; nothing is removed.
    BuiltProblem p(pddl_file(std::string(LAWS_DOMAIN) + "(:derived (not (q)) (p))", "(:init (and (p) (q))) (:goal (and))"));
    EXPECT_EQ(text_of(*p, &p->init_cstate()), "{{p,q,-q,s}}");
}

namespace {

// p and q known, c unknown; "hit" may make p false when c holds, "cause"
// makes q true when c holds, and a static law derives (not p) from q.
const char* const SUCCESSOR_DOMAIN =
    "(:predicates (p) (q) (c) (u) (k))"
    " (:action hit :effect (when (c) (not (p))))"
    " (:action cause :effect (when (c) (q)))"
    " (:action mark :effect (k))"
    " (:action idle)";

}  // namespace

TEST(Successor, PossibleChange)
{
    // An effect whose body is unknown removes what it may change, adds nothing.
    BuiltProblem p(pddl_file(SUCCESSOR_DOMAIN, "(:init (and (p) (not (q)) (not (u)) (not (k)))) (:goal (and))"));
    EXPECT_EQ(text_of(*p, p->next_cstate(&p->init_cstate(), p.action("hit"))), "{{-k,-q,-u}}");
    const CState* idle = p->next_cstate(&p->init_cstate(), p.action("idle"));
    EXPECT_EQ(idle->get_states()->front(), p->init_cstate().get_states()->front());

    // A static law whose body may become true extends what may change.
    BuiltProblem law(pddl_file(std::string(SUCCESSOR_DOMAIN) + "(:derived (not (p)) (q))",
                               "(:init (and (p) (not (q)) (not (u)))) (:goal (and))"));
    EXPECT_EQ(text_of(*law, law->next_cstate(&law->init_cstate(), law.action("cause"))), "{{-u}}");
}

TEST(Successor, PossibleHold)
{
    BuiltProblem p(pddl_file(SUCCESSOR_DOMAIN, "(:init (and (p) (not (q)) (not (k)))) (:goal (and))"), false,
                   common::PH);
    // u is unknown and untouched: it stays unknown; k is set by the direct effect.
    EXPECT_EQ(text_of(*p, p->next_cstate(&p->init_cstate(), p.action("mark"))), "{{k,p,-q}}");
    EXPECT_EQ(text_of(*p, p->next_cstate(&p->init_cstate(), p.action("hit"))), "{{-k,-q}}");
    const CState* idle = p->next_cstate(&p->init_cstate(), p.action("idle"));
    EXPECT_EQ(idle->get_states()->front(), p->init_cstate().get_states()->front());
}

TEST(Successor, MembersWithOneSuccessorCollapse)
{
    for (common::Semantics semantics : {common::PC, common::PH}) {
        BuiltProblem p(pddl_file("(:predicates (p) (q)) (:action set :effect (and (p) (not (q))))",
                                 "(:init (and (oneof (p) (q)))) (:goal (and (p)))"),
                       true, semantics);
        ASSERT_EQ(p->init_cstate().get_states()->size(), 2u);
        CState* next = p->next_cstate(&p->init_cstate(), p.action("set"));
        EXPECT_EQ(text_of(*p, next), "{{p,-q}}");
        EXPECT_EQ(next->get_plan_length(), 1);
        EXPECT_EQ(next->hvalue(), 1);
        EXPECT_TRUE(next->goal_satisfied());
    }
}
