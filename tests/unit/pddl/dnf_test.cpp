// Quantifier expansion, the type test and the conversion to DNF.
#include <gtest/gtest.h>

#include <vector>

#include "pddl/dnf.h"
#include "tests/unit/pddl/pddl_text.h"

using namespace pddl;
using namespace pddl_test;
using common::StringList;
using common::StringList2;

namespace {

// A problem whose goal is the formula under test, grounded over the objects.
StringList2 goal_dnf(const std::string& goal, const std::string& objects = "a b", const std::string& domain_items = "")
{
    Grounded g(pddl_file(domain_items, "(:objects " + objects + ") (:init (and)) (:goal " + goal + ")"));
    return convertf_to_dnf(g.problem.m_goal);
}

StringList2 dnf(std::initializer_list<StringList> terms)
{
    return StringList2(terms);
}

}  // namespace

TEST(Dnf, CombiningTermSets)
{
    const StringList2 ab = dnf({{"a"}, {"b"}});
    const StringList2 cd = dnf({{"c"}, {"d"}});
    EXPECT_EQ(dnf_conjunction(ab, cd), dnf({{"a", "c"}, {"a", "d"}, {"b", "c"}, {"b", "d"}}));
    EXPECT_EQ(dnf_disjunction(ab, cd), dnf({{"a"}, {"b"}, {"c"}, {"d"}}));
    // The empty DNF is neutral on both sides of both operations.
    EXPECT_EQ(dnf_conjunction(StringList2(), ab), ab);
    EXPECT_EQ(dnf_conjunction(ab, StringList2()), ab);
    EXPECT_EQ(dnf_disjunction(StringList2(), ab), ab);
    // Equal products merge; a single term is folded into every term.
    EXPECT_EQ(dnf_conjunction(dnf({{"a"}, {"a", "b"}}), dnf({{"b"}})), dnf({{"a", "b"}}));
    EXPECT_EQ(dnf_conjunction(dnf({{"x"}}), dnf({{"a"}, {"b"}})), dnf({{"a", "x"}, {"b", "x"}}));
}

TEST(Dnf, FormulasOverGroundAtoms)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(and (or (p a) (p b)) (or (q a) (q b)))", "{p_a,q_a}{p_a,q_b}{p_b,q_a}{p_b,q_b}"},
        {"(and (p a) (oneof (q a) (q b)))", "{p_a}"},
        {"(and (p a) (not (q b)))", "{-q_b,p_a}"},
        {"(exists (?x) (p ?x))", "{p_a}{p_b}"},
        {"(forall (?x) (p ?x))", "{p_a,p_b}"},
        {"(and (p a) (= a b))", "{p_a}"},
        {"(not (and (p a) (q a)))", ""},  // the goal keeps its negations where they stand
        {"(and)", ""},
    };
    for (const auto& [goal, expected] : cases)
        EXPECT_EQ(text_of(goal_dnf(goal)), expected) << goal;
}

TEST(Dnf, OneOfsSplitIntoTheirCases)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(and (oneof (armed) (safe)))", "{-armed,safe}{-safe,armed}"},
        {"(and (oneof (p) (and (q) (r))))", "{-p,q,r}{-q,p}{-r,p}"},
        // "unknown" is the formula or its negation, also over several formulas.
        {"(and (unknown (p) (q)))", "{-p,-q}{p}{p,q}{q}"},
        {"(and (k) (oneof))", "{k}"},
    };
    for (const auto& [init, expected] : cases) {
        Grounded g(pddl_file("", "(:init " + init + ") (:goal (and))"));
        EXPECT_EQ(text_of(convertf_to_dnf(g.problem.m_init, true)), expected) << init;
    }
}

TEST(Dnf, NamesKeepLetterCaseAndDashes)
{
    EXPECT_EQ(text_of(goal_dnf("(and (At-Robby Room-1) (not (At-Robby Room-1)))", "Room-1")),
              "{-At-Robby_Room-1,At-Robby_Room-1}");
}

TEST(Dnf, LongChainsDoNotExhaustTheStack)
{
    std::string goal = "(and";
    for (int i = 0; i < 200000; ++i)
        goal += " (p o" + std::to_string(i) + ")";
    goal += ")";
    const StringList2 d = goal_dnf(goal, "o0");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d.begin()->size(), 200000u);
}

TEST(Quantifier, ExpansionIsARightChainOfInstances)
{
    Grounded g(pddl_file("", "(:objects a b) (:init (and)) (:goal (forall (?x) (p ?x)))"));
    const Formula* f = g.problem.m_goal;
    EXPECT_EQ(tree(f), "and(p(?x),and(p(?x),_))");
    EXPECT_EQ(f->m_left->m_args.front().m_value, "a");
    EXPECT_EQ(f->m_right->m_left->m_args.front().m_value, "b");

    // Without objects the quantifier node stays and contributes nothing.
    Grounded none(pddl_file("", "(:init (and)) (:goal (exists (?x) (p ?x)))"));
    EXPECT_EQ(none.problem.m_goal->m_type, OP_EXIST);
}

TEST(Quantifier, SeveralVariablesExpandAsNestedQuantifiers)
{
    EXPECT_EQ(text_of(goal_dnf("(forall (?x ?y) (r ?x ?y))")), "{r_a_a,r_a_b,r_b_a,r_b_b}");
    EXPECT_EQ(text_of(goal_dnf("(exists (?x ?y) (r ?x ?y))")), "{r_a_a}{r_a_b}{r_b_a}{r_b_b}");
    // An inner quantifier over the same name binds its own occurrences.
    EXPECT_EQ(text_of(goal_dnf("(forall (?x) (and (p ?x) (exists (?x) (q ?x))))")),
              "{p_a,p_b,q_a}{p_a,p_b,q_a,q_b}{p_a,p_b,q_b}");
}

TEST(TypeTest, ObjectsQualifyThroughTheTypeHierarchy)
{
    // car and truck are vehicles; bike has no declared type.
    const std::string domain = "(:requirements :typing) (:types car truck - vehicle vehicle place) ";
    const std::string objects = "c1 - car t1 - truck v1 - vehicle h1 - place bike";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"?x - vehicle", "{p_c1,p_t1,p_v1}"},
        {"?x - car", "{p_c1}"},
        {"?x - (either car place)", "{p_c1,p_h1}"},
        {"?x - object", "{p_bike,p_c1,p_h1,p_t1,p_v1}"},
        {"?x - OBJECT", "{p_bike,p_c1,p_h1,p_t1,p_v1}"},
        {"?x", "{p_bike,p_c1,p_h1,p_t1,p_v1}"},
    };
    for (const auto& [var, expected] : cases)
        EXPECT_EQ(text_of(goal_dnf("(forall (" + var + ") (p ?x))", objects, domain)), expected) << var;

    // :adl switches typing on too; without either every object qualifies.
    EXPECT_EQ(text_of(goal_dnf("(forall (?x - car) (p ?x))", "c1 - car bike", "(:requirements :adl) (:types car)")),
              "{p_c1}");
    EXPECT_EQ(text_of(goal_dnf("(forall (?x - car) (p ?x))", objects, "(:types car truck - vehicle)")),
              "{p_bike,p_c1,p_h1,p_t1,p_v1}");
}
