// Literal sets, closure under static laws and the pc/ph successor states.
#include <gtest/gtest.h>

#include <random>

#include "planner_fixture.h"

TEST(LiteralBits, OrderIsLexicographicOverAscendingLiterals)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        // Small universes make shared prefixes and proper prefixes common.
        const int universe = round % 3 == 0 ? 8 : 140;
        Literals a, b;
        LiteralBits ba(round % 2 ? 0 : 3), bb(3);
        for (int i = 0, n = static_cast<int>(rng() % 6); i < n; ++i) {
            const Literal l = static_cast<Literal>(rng() % universe);
            a.insert(l);
            ba.insert(l);
        }
        b = a;
        bb = ba;
        for (int i = 0, n = static_cast<int>(rng() % 3); i < n; ++i) {
            const Literal l = static_cast<Literal>(rng() % universe);
            if (rng() % 2) {
                b.insert(l);
                bb.insert(l);
            }
            else {
                b.erase(l);
                bb = LiteralBits();
                for (Literal x : b)
                    bb.insert(x);
            }
        }
        ASSERT_EQ(ba < bb, a < b) << round;
        ASSERT_EQ(bb < ba, b < a) << round;
        ASSERT_EQ(ba == bb, a == b) << round;
    }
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
        EXPECT_EQ(text_of(*p, &p->m_init_cstate), "{{p,q,r,s}}") << laws;
    }
    // A head that contradicts the state is added; nothing is removed.
    BuiltProblem p(pddl_file(std::string(LAWS_DOMAIN) + "(:derived (not (q)) (p))",
                             "(:init (and (p) (q))) (:goal (and))"));
    EXPECT_EQ(text_of(*p, &p->m_init_cstate), "{{p,q,-q,s}}");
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
    p->m_semantics = PC;
    std::unique_ptr<CState> hit(p->next_cstate(&p->m_init_cstate, p.action("hit")));
    EXPECT_EQ(text_of(*p, hit.get()), "{{-k,-q,-u}}");
    std::unique_ptr<CState> idle(p->next_cstate(&p->m_init_cstate, p.action("idle")));
    EXPECT_EQ(idle->get_states()->front(), p->m_init_cstate.get_states()->front());

    // A static law whose body may become true extends what may change.
    BuiltProblem law(pddl_file(std::string(SUCCESSOR_DOMAIN) + "(:derived (not (p)) (q))",
                               "(:init (and (p) (not (q)) (not (u)))) (:goal (and))"));
    law->m_semantics = PC;
    std::unique_ptr<CState> cause(law->next_cstate(&law->m_init_cstate, law.action("cause")));
    EXPECT_EQ(text_of(*law, cause.get()), "{{-u}}");
}

TEST(Successor, PossibleHold)
{
    BuiltProblem p(pddl_file(SUCCESSOR_DOMAIN, "(:init (and (p) (not (q)) (not (k)))) (:goal (and))"));
    p->m_semantics = PH;
    // u is unknown and untouched: it stays unknown; k is set by the direct effect.
    std::unique_ptr<CState> mark(p->next_cstate(&p->m_init_cstate, p.action("mark")));
    EXPECT_EQ(text_of(*p, mark.get()), "{{k,p,-q}}");
    std::unique_ptr<CState> hit(p->next_cstate(&p->m_init_cstate, p.action("hit")));
    EXPECT_EQ(text_of(*p, hit.get()), "{{-k,-q}}");
    std::unique_ptr<CState> idle(p->next_cstate(&p->m_init_cstate, p.action("idle")));
    EXPECT_EQ(idle->get_states()->front(), p->m_init_cstate.get_states()->front());
}

TEST(Successor, MembersWithOneSuccessorCollapse)
{
    for (Semantics semantics : {PC, PH}) {
        BuiltProblem p(pddl_file("(:predicates (p) (q)) (:action set :effect (and (p) (not (q))))",
                                 "(:init (and (oneof (p) (q)))) (:goal (and (p)))"),
                       true);
        p->m_semantics = semantics;
        ASSERT_EQ(p->m_init_cstate.get_states()->size(), 2u);
        std::unique_ptr<CState> next(p->next_cstate(&p->m_init_cstate, p.action("set")));
        EXPECT_EQ(text_of(*p, next.get()), "{{p,-q}}");
        EXPECT_EQ(next->get_plan_length(), 1);
        EXPECT_EQ(next->hvalue(), 1);
        EXPECT_TRUE(next->goal_satisfied());
    }
}
