#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

#include <memory>

namespace dnf::test {
namespace {

// 64 fluents f00..f63, so literal 127 is the negative literal of f63; goal
// clauses {f00, f01} and {f02}.
std::string many_fluents()
{
    std::string text = "fluent ";
    for (int i = 0; i < 64; ++i)
        text += (i ? ", f" : "f") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    return text + ";\ninitially f00;\ngoal f00 | f01; goal f02;\n";
}

TEST(State, SetTests)
{
    Fixture fx(many_fluents());
    State* s = fx.state({"f00", "-f01", "-f63"});
    const LiteralList none;
    const LiteralList both{fx.lit("f00"), fx.lit("-f63")};
    const LiteralList mixed{fx.lit("f00"), fx.lit("f01")};
    EXPECT_TRUE(s->includes(none));
    EXPECT_TRUE(s->includes(both));
    EXPECT_FALSE(s->includes(mixed));
    const Literals no_clause;
    const Literals clause{fx.lit("f01"), fx.lit("-f63")};
    EXPECT_FALSE(s->satisfies(&no_clause));
    EXPECT_TRUE(s->satisfies(&clause));
    State* t = fx.state({"f00", "-f63"});
    EXPECT_TRUE(s->includes(t));
    EXPECT_FALSE(t->includes(s));
}

TEST(CState, GoalAndHeuristicsOverMembers)
{
    Fixture fx(many_fluents());
    CState cs;
    State* first = fx.state({"f00", "-f02"});   // satisfies clause 0 only
    State* second = fx.state({"-f00", "f02"});  // satisfies clause 1 only
    cs.insert(first);
    cs.insert(second);
    EXPECT_FALSE(cs.goal_satisfied());
    EXPECT_EQ(cs.hvalue(), 0);
    EXPECT_EQ(cs.hgvalue(), 2);
    // The goal test ran on both members although the first already failed.
    EXPECT_EQ(second->get_gd_sat().count(), 1u);

    CState both;
    both.insert(fx.state({"f01", "f02"}));
    both.insert(fx.state({"f00", "f02"}));
    EXPECT_TRUE(both.goal_satisfied());
    EXPECT_EQ(both.hvalue(), 2);
    EXPECT_EQ(both.hgvalue(), 0);
}

TEST(CState, PrintAndMemberOrderByCreation)
{
    Fixture fx("fluent a, b;\ninitially a;\n");
    CState cs;
    // Members follow creation order, not literal order or insertion order.
    State* made_first = fx.state({"-a", "-b"});
    State* made_second = fx.state({"a", "-b"});
    cs.insert(made_second);
    cs.insert(made_first);
    cs.insert(made_second);
    EXPECT_EQ(capture_stdout([&] { cs.print(); }), "<{{-0,-1},{0,-1}}>");
}

TEST(CState, QueueOrder)
{
    // Clauses {f00, f01} and {f02}: more clauses everywhere first, then fewer
    // states, then a smaller sum of squared shortfalls.
    Fixture fx(many_fluents());
    std::vector<std::unique_ptr<CState>> made;
    auto make = [&](std::initializer_list<std::initializer_list<const char*>> states) {
        CState* cs = made.emplace_back(std::make_unique<CState>()).get();
        for (auto names : states)
            cs->insert(fx.state(names));
        cs->goal_satisfied();
        return cs;
    };
    CState* h1 = make({{"f02", "-f00", "-f01"}, {"f02"}});
    CState* h0_one = make({{"-f02"}});
    CState* h0_two_small = make({{"f00", "-f02"}, {"f02", "-f00", "-f01"}});
    CState* h0_two_large = make({{"-f00", "-f01", "-f02"}, {"f02", "-f00", "-f01"}});
    PriorityCStateQueue queue;
    for (CState* cs : {h0_two_large, h0_one, h1, h0_two_small})
        queue.push(cs);
    std::vector<CState*> order;
    while (!queue.empty()) {
        order.push_back(queue.top());
        queue.pop();
    }
    EXPECT_EQ(order, (std::vector<CState*>{h1, h0_one, h0_two_small, h0_two_large}));
}

}  // namespace
}  // namespace dnf::test
