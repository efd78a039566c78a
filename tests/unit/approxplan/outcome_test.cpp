// Non-deterministic effects: their grounding into outcomes, and the
// successors of a state under them (outcome combinations with -c, the
// outcomes merged soundly over partial states).
#include <gtest/gtest.h>

#include "tests/unit/approxplan/planner_fixture.h"

using namespace approx;
using namespace approx_test;

namespace {

// Outcomes as text: "[body]->[head];..." per outcome, one outcome per line.
std::string outcomes_text(const pddl::NondeterministicEffect& e)
{
    std::string out;
    for (const pddl::Outcome& o : e.m_outcomes) {
        for (const auto& [body, head] : o) {
            out += "[";
            for (const std::string& l : body)
                out += l + (l == *body.rbegin() ? "" : ",");
            out += "]->[";
            for (const std::string& l : head)
                out += l + (l == *head.rbegin() ? "" : ",");
            out += "];";
        }
        out += "\n";
    }
    return out;
}

const char* const INIT_ALL_FALSE = "(:init (and)) (:goal (and))";

// The successor of the initial belief state by the action, built with -c
// (exact) or without (merged), under pc.
std::string successor(const std::string& domain, const std::string& action, bool complete,
                      const std::string& problem = INIT_ALL_FALSE)
{
    BuiltProblem p(pddl_file(domain, problem), complete, common::PC, true);
    return text_of(*p, p->next_cstate(&p->init_cstate(), p.action(action)));
}

}  // namespace

TEST(NondeterministicGrounding, WhensAroundAndInsideAndNestedOneofsFoldIntoOutcomes)
{
    pddl_test::Grounded g(pddl_file("(:predicates (c) (d) (p) (q) (r))"
                                    " (:action a :effect (and (r) (when (c) (oneof (p) (and (q) (when (d) (oneof (p) (r))))))))",
                                    INIT_ALL_FALSE),
                          true);
    ASSERT_EQ(g.problem.m_nondeterministic.size(), 1u);
    EXPECT_EQ(g.problem.m_nondeterministic[0].m_action, "a");
    EXPECT_EQ(outcomes_text(g.problem.m_nondeterministic[0]),
              "[c]->[p];\n"
              "[c]->[q];[c,d]->[p];\n"
              "[c]->[q];[c,d]->[r];\n");
    // The deterministic part stays a law; the one-of leaves no law of its own.
    EXPECT_EQ(pddl_test::text_of(g.problem.m_propositions), "dynamic a [] -> [r]\n");

    // One alternative is that alternative; equal alternatives are one outcome;
    // a forall makes one one-of per object.
    pddl_test::Grounded one(pddl_file("(:types t) (:constants x y - t) (:predicates (p ?o - t))"
                                      " (:action a :effect (and (oneof (p x)) (oneof (p y) (p y))"
                                      " (forall (?o - t) (oneof (p ?o) (not (p ?o))))))",
                                      INIT_ALL_FALSE),
                            true);
    EXPECT_EQ(pddl_test::text_of(one.problem.m_propositions), "dynamic a [] -> [p_x]\n");
    ASSERT_EQ(one.problem.m_nondeterministic.size(), 3u);
    EXPECT_EQ(outcomes_text(one.problem.m_nondeterministic[0]), "[]->[p_y];\n");
    EXPECT_EQ(outcomes_text(one.problem.m_nondeterministic[1]), "[]->[-p_x];\n[]->[p_x];\n");
    EXPECT_EQ(outcomes_text(one.problem.m_nondeterministic[2]), "[]->[-p_y];\n[]->[p_y];\n");
}

TEST(NondeterministicSuccessor, CompleteStatesHaveOneSuccessorPerOutcomeCombination)
{
    const std::string two = "(:predicates (a) (b) (c) (d)) (:action act :effect (and (oneof (a) (b)) (oneof (c) (d))))";
    EXPECT_EQ(successor(two, "act", true),
              "{{a,-b,c,-d},{a,-b,-c,d},{-a,b,c,-d},{-a,b,-c,d}}");
    // Three outcomes of which two coincide where q holds already: two successors.
    const std::string coincide = "(:predicates (p) (q) (r)) (:action act :effect (oneof (p) (and (p) (q)) (r)))";
    EXPECT_EQ(successor(coincide, "act", true, "(:init (and (q))) (:goal (and))"), "{{p,q,-r},{-p,q,r}}");
    // A one-of whose when does not fire has one outcome: no branching, and
    // the firing one-of alone branches.
    const std::string fires = "(:predicates (c) (p) (q))"
                              " (:action act :effect (and (when (c) (oneof (p) (not (p)))) (oneof (q) (not (q)))))";
    EXPECT_EQ(successor(fires, "act", true), "{{-c,-p,-q},{-c,-p,q}}");
}

TEST(NondeterministicSuccessor, MembersSharingSuccessorsAreDeduplicated)
{
    // Two members become the same two states: the belief state has two.
    BuiltProblem p(pddl_file("(:predicates (p) (q) (r))"
                             " (:action act :effect (and (p) (not (q)) (oneof (r) (not (r)))))",
                             "(:init (and (oneof (p) (q)))) (:goal (and (p)))"),
                   true, common::PC, true);
    ASSERT_EQ(p->init_cstate().get_states()->size(), 2u);
    CState* next = p->next_cstate(&p->init_cstate(), p.action("act"));
    EXPECT_EQ(text_of(*p, next), "{{p,-q,-r},{p,-q,r}}");
    EXPECT_TRUE(next->goal_satisfied());
    // Applied again, the same belief state.
    EXPECT_EQ(text_of(*p, p->next_cstate(next, p.action("act"))), text_of(*p, next));
}

TEST(NondeterministicSuccessor, PartialStatesMergeOutcomesSoundly)
{
    // Without -c: an atom that one outcome adds and another leaves or
    // deletes becomes unknown; what every outcome causes holds.
    const std::string domain = "(:predicates (p) (q) (r) (s))"
                               " (:action act :effect (oneof (and (p) (s)) (and (not (q)) (s)) (and (r) (s))))";
    for (common::Semantics semantics : {common::PC, common::PH}) {
        BuiltProblem p(pddl_file(domain, "(:init (and (not (p)) (q) (not (r)) (not (s)))) (:goal (and))"), false,
                       semantics, true);
        EXPECT_EQ(text_of(*p, p->next_cstate(&p->init_cstate(), p.action("act"))), "{{s}}") << semantics;
    }
    // The same domain with -c branches into three states.
    EXPECT_EQ(successor(domain, "act", true, "(:init (and (q))) (:goal (and))"),
              "{{-p,-q,-r,s},{p,q,-r,s},{-p,q,r,s}}");
}
