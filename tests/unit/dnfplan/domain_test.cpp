/*
 * Checks how a text in the action language becomes the numbered form the planner works on, and
 * when an action may run. A Fixture reads the text and builds the domain, whose literals, actions,
 * laws and goal clauses are compared with numbers worked out by hand. States are partial: a fluent
 * they don't name is unknown, and executability has to hold whatever its value.
 */
#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

namespace dnf::test {
namespace {

TEST(Domain, NumbersSortedFluentsAndCollectsActionsByFirstMention)
{
    Fixture fx(
        "fluent b, a;\n"
        "action never;\n"
        "executable go if a;\n"
        "stop causes -b;\n"
        "go causes b if a;\n"
        "go causes -a;\n"
        "impossible go if b;\n"
        "a if b;\n"
        "-a;\n"
        "initially a;\n");
    // Fluents are numbered by name, not by declaration: a is first although b is declared first. A
    // literal is twice the fluent's position, plus one if negative, so -b is 2 * 1 + 1 = 3.
    EXPECT_EQ(fx.lit("a"), 0);
    EXPECT_EQ(fx.lit("-a"), 1);
    EXPECT_EQ(fx.lit("b"), 2);
    EXPECT_EQ(fx.lit("-b"), 3);
    EXPECT_EQ(fx.domain.get_literal_count(), 4u);

    // "never" is declared but named by no law.
    const ActionList& actions = *fx.domain.get_actions();
    // go comes first because its executable law precedes the first law of stop.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].get_name(), "go");
    EXPECT_EQ(actions[1].get_name(), "stop");
    EXPECT_EQ(fx.domain.find_action("stop"), &actions[1]);
    EXPECT_EQ(fx.domain.find_action("never"), nullptr);

    // Effects keep the order of their laws: "go causes b if a" has head 2 and body 0, and "go
    // causes -a" has an empty body.
    const EffectList& effects = *actions[0].get_effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects.front().get_head(), (LiteralList{2}));
    EXPECT_EQ(effects.front().get_body(), (LiteralList{0}));
    EXPECT_TRUE(effects.back().get_body().empty());
    // go: executable if a, impossible if b.
    EXPECT_TRUE(actions[0].is_executable(fx.state({"a", "-b"})));
    EXPECT_FALSE(actions[0].is_executable(fx.state({"a"})));
    EXPECT_FALSE(actions[0].is_executable(fx.state({"-b"})));

    const StaticLaws& statics = *fx.domain.get_statics();
    ASSERT_EQ(statics.size(), 2u);
    EXPECT_EQ(statics.front().get_head(), (LiteralList{0}));
    EXPECT_EQ(statics.front().get_body(), (LiteralList{2}));
    EXPECT_TRUE(statics.back().get_body().empty());
}

TEST(Domain, GoalClausesInReaderOrder)
{
    // Here a, b, c are 0, 2, 4, so {-a, c} is {1, 4} and {a, b} is {0, 2}. "-" sorts before
    // letters, which puts the second clause of the text first.
    Fixture fx("fluent a, b, c;\ninitially a;\ngoal (a | b), (c | -a);\n");
    // Clauses in set order of their names: {-a, c} < {a, b}.
    EXPECT_EQ(*fx.domain.get_gd(), (std::vector<Literals>{{1, 4}, {0, 2}}));
}

TEST(Action, Executability)
{
    Fixture fx(
        "fluent p, q, r;\n"
        "free causes r;\n"
        "never causes r;\n"
        "impossible never;\n"
        "careful causes r;\n"
        "impossible careful if p;\n"
        "either causes r;\n"
        "executable either if p;\n"
        "executable either if q;\n"
        "initially p;\n");
    const ActionList& a = *fx.domain.get_actions();
    struct Case {
        int action;
        std::initializer_list<const char*> state;
        bool executable;
    };
    // The action numbers follow first mention: 0 free, 1 never, 2 careful, 3 either.
    const Case cases[] = {
        {0, {}, true},
        {1, {}, false},
        {1, {"p", "-q"}, false},
        {2, {}, false},  // p unknown: the impossibility may hold
        {2, {"p"}, false},
        {2, {"-p"}, true},
        {3, {"q"}, true},  // one executability condition is enough
        {3, {"p", "q"}, true},
        {3, {"-p", "-q"}, false},
        {3, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a[c.action].is_executable(fx.state(c.state)), c.executable) << a[c.action].get_name();

    // A belief state allows an action if each of its member states does, so an empty one allows
    // even "never". Below, adding the state with p to the one with -p is enough to forbid careful.
    CState empty;
    EXPECT_TRUE(a[1].is_executable(&empty));
    CState cs;
    cs.insert(fx.state({"-p"}));
    EXPECT_TRUE(a[2].is_executable(&cs));
    cs.insert(fx.state({"p"}));
    EXPECT_FALSE(a[2].is_executable(&cs));
}

}  // namespace
}  // namespace dnf::test
