#include "dnfplan/ff/relaxed_plan.h"

#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dnf::test {
namespace {

using Value = RelaxedPlan::Value;
constexpr Value UNREACHED = RelaxedPlan::UNREACHED;
using Names = std::initializer_list<const char*>;

// The names of the actions marked helpful by the last collecting evaluation.
std::vector<std::string> helpful(const Fixture& fx, const RelaxedPlan& h)
{
    std::vector<std::string> names;
    const ActionList& actions = *fx.domain.get_actions();
    for (std::size_t a = 0; a < actions.size(); ++a)
        if (h.is_helpful(a))
            names.push_back(actions[a].get_name());
    return names;
}

// A chain to g (one, two, three: a, then b if a, then g once b is known), a
// shortcut to g that is possible only when r is known false, and a goal
// clause with a second literal.
const char* const CHAIN =
    "fluent a, b, g, h, r;\n"
    "one causes a;\n"
    "two causes b if a;\n"
    "executable three if b;\n"
    "three causes g;\n"
    "shortcut causes g;\n"
    "impossible shortcut if r;\n"
    "far causes h if a, b;\n"
    "initially -g;\n"
    "goal g | h;\n";

// A static law from c and d to g: free, but its condition must be reached.
const char* const LAW =
    "fluent c, d, g;\n"
    "lawful causes c;\n"
    "setd causes d;\n"
    "g if c, d;\n"
    "initially -g;\n"
    "goal g;\n";

// Reasoning by cases: dunk disarms the bomb when it is armed, so it makes
// -armed known whether armed is known or not; not so wet, which it causes
// only when armed. It also needs the lid up, which is an ordinary
// condition: unknown, it is not reached.
const std::string DUNK_LAWS =
    "fluent armed, wet, lid;\n"
    "dunk causes -armed, wet if armed, lid;\n"
    "open causes lid;\n"
    "initially armed | -armed;\n";
const std::string DUNK_TEXT = DUNK_LAWS + "goal -armed;\n";
const std::string DUNK_WET_TEXT = DUNK_LAWS + "goal wet;\n";
const char* const DUNK = DUNK_TEXT.c_str();
const char* const DUNK_WET = DUNK_WET_TEXT.c_str();

TEST(RelaxedPlan, OneMemberValuesAndHelpfulActions)
{
    struct Case {
        const char* domain;
        Names member;
        Value value;
        std::vector<std::string> helpful;  // in the order of the actions
    };
    const Case cases[] = {
        // r unknown: no shortcut. Only the effects of the first layer help:
        // two's operator applies at once, but its effect needs a.
        {CHAIN, {"-g"}, 3, {"one"}},
        {CHAIN, {"a", "-g"}, 2, {"two"}},
        {CHAIN, {"b"}, 1, {"three"}},
        // r known false: the shortcut.
        {CHAIN, {"-r"}, 1, {"shortcut"}},
        // A goal clause holds through its second literal.
        {CHAIN, {"h", "-g"}, 0, {}},
        {LAW, {"-g"}, 2, {"lawful", "setd"}},
        {LAW, {"c", "-g"}, 1, {"setd"}},
        {LAW, {"c", "d", "-g"}, 0, {}},
        {DUNK, {"lid"}, 1, {"dunk"}},
        {DUNK, {"armed", "lid"}, 1, {"dunk"}},
        {DUNK, {}, 2, {"open"}},
        {DUNK, {"-armed"}, 0, {}},
        {DUNK_WET, {"lid"}, UNREACHED, {}},
        {DUNK_WET, {"armed", "lid"}, 1, {"dunk"}},
    };
    for (const Case& c : cases) {
        Fixture fx(c.domain);
        // One member: every way of combining gives the same value.
        for (Aggregate aggregate : {Aggregate::MAX, Aggregate::SUM, Aggregate::JOINT}) {
            RelaxedPlan h(&fx.domain, aggregate);
            CState cs;
            cs.insert(fx.state(c.member));
            EXPECT_EQ(h.evaluate(cs, true), c.value) << c.domain << static_cast<int>(aggregate);
            EXPECT_EQ(helpful(fx, h), c.helpful) << c.domain << static_cast<int>(aggregate);
            EXPECT_EQ(h.evaluate(*fx.state(c.member)), c.value);
            EXPECT_EQ(h.evaluations(), 1);
        }
    }
}

TEST(RelaxedPlan, MembersNeedingDifferentActions)
{
    // Members at different places: one needs to go once, the other twice.
    Fixture fx(
        "fluent at1, at2, at3, g;\n"
        "go12 causes at2, -at1 if at1;\n"
        "go23 causes at3, -at2 if at2;\n"
        "executable pick if at3;\n"
        "pick causes g;\n"
        "initially -g;\n"
        "goal g;\n");
    CState cs;
    cs.insert(fx.state({"at1", "-g"}));  // go12, go23, pick: 3
    cs.insert(fx.state({"at2", "-g"}));  // go23, pick: 2
    RelaxedPlan max(&fx.domain, Aggregate::MAX);
    RelaxedPlan sum(&fx.domain, Aggregate::SUM);
    RelaxedPlan joint(&fx.domain, Aggregate::JOINT);
    EXPECT_EQ(max.evaluate(cs, true), 3);
    EXPECT_EQ(helpful(fx, max), (std::vector<std::string>{"go12", "go23"}));
    EXPECT_EQ(sum.evaluate(cs), 5);
    // Where the agent is, is not known in every member: no way to g.
    EXPECT_EQ(joint.evaluate(cs, true), UNREACHED);
    EXPECT_TRUE(helpful(fx, joint).empty());
}

TEST(RelaxedPlan, ConditionalEffectHelpingSomeMembers)
{
    // fix reaches g only where p holds; elsewhere the way is prepare, finish.
    Fixture fx(
        "fluent p, q, g;\n"
        "fix causes g if p;\n"
        "prepare causes q;\n"
        "executable finish if q;\n"
        "finish causes g;\n"
        "initially -g;\n"
        "goal g;\n");
    CState cs;
    cs.insert(fx.state({"p", "-g"}));
    cs.insert(fx.state({"-p", "-g"}));
    RelaxedPlan max(&fx.domain, Aggregate::MAX);
    RelaxedPlan sum(&fx.domain, Aggregate::SUM);
    RelaxedPlan joint(&fx.domain, Aggregate::JOINT);
    EXPECT_EQ(max.evaluate(cs, true), 2);
    EXPECT_EQ(helpful(fx, max), (std::vector<std::string>{"fix", "prepare"}));
    EXPECT_EQ(sum.evaluate(cs), 3);
    // p is not known everywhere, so fix counts for no member.
    EXPECT_EQ(joint.evaluate(cs, true), 2);
    EXPECT_EQ(helpful(fx, joint), (std::vector<std::string>{"prepare"}));
    // Once p is known everywhere, fix alone.
    CState known;
    known.insert(fx.state({"p", "q", "-g"}));
    known.insert(fx.state({"p", "-q", "-g"}));
    EXPECT_EQ(joint.evaluate(known), 1);
}

TEST(RelaxedPlan, UnreachedClausesCostMoreThanAnyPlan)
{
    // The second clause has no achiever, and nothing is possible in a
    // member where r may hold; an empty impossibility condition rules never out.
    Fixture fx(
        "fluent a, b, r;\n"
        "go causes a;\n"
        "impossible go if r;\n"
        "never causes b;\n"
        "impossible never;\n"
        "initially -a;\n"
        "goal a; goal b;\n");
    RelaxedPlan h(&fx.domain, Aggregate::SUM);
    EXPECT_EQ(h.evaluate(*fx.state({"-r"})), UNREACHED + 1);
    EXPECT_EQ(h.evaluate(*fx.state({})), 2 * UNREACHED);
    CState cs;
    cs.insert(fx.state({"-r"}));
    cs.insert(fx.state({"r"}));
    EXPECT_EQ(h.evaluate(cs), 3 * UNREACHED + 1);
    EXPECT_EQ(h.evaluate(CState()), 0);
}

}  // namespace
}  // namespace dnf::test
