// Prolog text of formulas and atoms, and the identifier conversions.
#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/pddl/pddl_text.h"
#include "approxplan/prolog/prolog_formula.h"
#include "approxplan/prolog/prolog_text.h"

using namespace approx;
using namespace pddl_test;

namespace {

// One table row: a PDDL formula and the exact text expected for it, where every space and line
// break counts.
struct WriterCase {
    std::string formula;
    std::string expected;
};

// The text a writer makes of a goal formula.
template <class Writer>
std::string written(Writer writer, const std::string& goal)
{
    // The goal serves as the carrier for any formula, also for print_init, so a single parse path
    // feeds the three writers. r stays in scope until the writer has walked the tree.
    auto r = parse_text(pddl_file("", "(:init (and)) (:goal " + goal + ")"));
    std::string out;
    writer(r->m_goal_formula, out);
    return out;
}

std::string effect_text(const std::string& effect)
{
    // The domain has exactly one action, so front() is the action whose effect was passed in.
    auto r = parse_text(pddl_file("(:action a :effect " + effect + ")"));
    std::string out;
    print_pl(r->m_domain.m_action_defs.front().m_effect, out);
    return out;
}

}  // namespace

// Lowercasing also turns "-" into "_" and puts vek_ in front, but "Negated-Pos" stays without the
// prefix while "ne" gets it. vek_name adds the prefix even to "Negative". A variable loses its
// "?", is put in upper case and gains a leading space.
TEST(PrologText, IdentifierConversions)
{
    EXPECT_EQ(strlowercase("Move-Block"), "vek_move_block");
    EXPECT_EQ(strlowercase("Negated-Pos"), "negated_pos");
    EXPECT_EQ(strlowercase("ne"), "vek_ne");
    EXPECT_EQ(strvar("?x-y1"), " X_Y1");
    EXPECT_EQ(vek_name("Negative"), "vek_negative");
}

TEST(PrologWriter, FormulaText)
{
    // Lists in a goal nest to the left: (and (p) (not (q))) becomes an inner vek_and holding only
    // p, wrapped by an outer one that adds neg(vek_q). An implication has no form of its own and
    // comes out as a vek_or whose left side is negated.
    const std::vector<WriterCase> cases = {
        {"(and (clear ?x))", "vek_and( vek_clear( X))"},
        {"(and (p) (not (q)))", "vek_and( vek_and( vek_p), neg(vek_q))"},
        {"(forall (?b) (clear ?b))", "vek_forall?b( vek_clear( B))"},
        {"(exists (?b ?Cx) (clear ?Cx))", "vek_exist?b?Cx( vek_clear( CX))"},
        {"(not (and (p)))", "NOT ( vek_and( vek_p))"},
        {"(imply (p) (q))", "vek_or( NOT ( vek_p), vek_q)"},
        {"(oneof (p) (q))", "vek_oneof( vek_or( vek_or( vek_p), vek_q))"},
        {"(on ?x b1)", "vek_on( X, vek_b1)"},
        {"(Negative-Pos ?a-b Neg-C)", "vek_negative_pos( A_B, vek_neg_c)"},
        {"(= ?x ?y)", "vek_equal( X,  Y)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(print_pl, c.formula), c.expected) << c.formula;

    // Effects nest to the right, unlike goals: q comes first and the inner vek_and holds the rest,
    // here only r.
    EXPECT_EQ(effect_text("(when (p) (and (q) (r)))"), "vek_when( vek_p, vek_and( vek_q, vek_and( vek_r)))");
    // A single literal under the condition leaves no dangling separator.
    EXPECT_EQ(effect_text("(when (p) (and (not (q))))"), "vek_when( vek_p, vek_and( neg(vek_q)))");
    EXPECT_EQ(effect_text("(forall (?y) (and (p ?y)))"), "vek_forall?y( vek_and( vek_p( Y)))");
    // An empty conjunction writes nothing at all, not an empty vek_and.
    EXPECT_EQ(written(print_pl, "(and)"), "");
}

TEST(PrologWriter, InitialFacts)
{
    // The conjunctions at the top, nested ones included, are split into separate facts. The text
    // begins inside the first fact and ends inside the last, so (and (a) (b)) gives
    // "vek_a).\nvek_initially(vek_b" and the surrounding code has to supply the opening and the
    // closing. An unknown becomes a one-of over its atoms plus one last alternative in which all
    // of them are negated.
    const std::vector<WriterCase> cases = {
        {"(and (a) (b) (c))", "vek_a).\nvek_initially(vek_b).\nvek_initially(vek_c"},
        {"(and (and (p) (q)) (r))", "vek_p).\nvek_initially(vek_q).\nvek_initially(vek_r"},
        {"(and (or (p) (q)))", "vek_or( vek_or( vek_p), vek_q)"},
        {"(or (p) (q))", "vek_or( vek_or( vek_p), vek_q)"},
        {"(and (not (p)))", "neg(vek_p)"},
        {"(and (unknown (p)))", "vek_oneof([vek_p, [neg(vek_p)]])"},
        {"(and (unknown (p) (q a)))", "vek_oneof([vek_p, vek_q(vek_a), [neg(vek_p), neg(vek_q(vek_a))]])"},
        {"(and (oneof (clear b2) (on b1 b2)))", "vek_oneof([vek_clear(vek_b2), vek_on(vek_b1, vek_b2)])"},
        {"(and (oneof (and (p) (q)) (r)))", "vek_oneof([[vek_p, vek_q], vek_r])"},
        {"(and (oneof (and (p)) (and (q) (r) (s))))", "vek_oneof([[vek_p], [vek_q, vek_r, vek_s]])"},
        // Parts a one-of list cannot hold are left out with their separators.
        {"(and (oneof (or (p) (q)) (oneof (r))))", "vek_oneof([vek_p, vek_q])"},
        {"(and (oneof (oneof (r)) (p)))", "vek_oneof([vek_p])"},
        {"(and (oneof (and (p) (or (q) (r))) (s)))", "vek_oneof([[vek_p], vek_s])"},
        {"(and (or (and (p) (q)) (r)))", "vek_or( vek_or( vek_and( vek_and( vek_p), vek_q)), vek_r)"},
        {"(and (not (and (p) (q))))", "NOT ( vek_and( vek_and( vek_p), vek_q))"},
        {"(and (forall (?x) (and (p ?x))))", "vek_forall?x( vek_and( vek_p( X)))"},
        {"(and (imply (p) (q)))", "vek_or( NOT ( vek_p), vek_q)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(print_init, c.formula), c.expected) << c.formula;
}

TEST(PrologWriter, GoalFacts)
{
    // A top conjunction is split as for the initial facts, but joined with plan_goal. A one-of
    // keeps the nested vek_or form here, whereas print_init writes it as a bracketed list.
    const std::vector<WriterCase> cases = {
        {"(and (p) (not (q)))", "vek_p).\nplan_goal(neg(vek_q)"},
        {"(on b1 b2)", "vek_on(vek_b1, vek_b2)"},
        {"(oneof (p) (q))", "vek_oneof( vek_or( vek_or( vek_p), vek_q))"},
        {"(and (oneof (and (p) (q)) (r)))",
         "vek_oneof( vek_or( vek_or( vek_and( vek_and( vek_p), vek_q)), vek_r))"},
        {"(or (and (p)) (q))", "vek_or( vek_or( vek_and( vek_p)), vek_q)"},
        {"(forall (?x) (p ?x))", "vek_forall?x( vek_p( X))"},
    };
    // The formula is printed on a mismatch, since the line number is the same for all rows.
    for (const auto& c : cases)
        EXPECT_EQ(written(print_goal, c.formula), c.expected) << c.formula;
}
