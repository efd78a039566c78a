#include "support.h"

#include <gtest/gtest.h>

namespace {

// 64 fluents f00..f63, so literal 127 is the negative literal of f63.
std::string many_fluents()
{
    std::string text = "fluent ";
    for (int i = 0; i < 64; ++i)
        text += (i ? ", f" : "f") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    return text + ";\ninitially f00;\ngoal f00 | f01; goal f02;\n";
}

}  // namespace

TEST(State, HashValues)
{
    Fixture fx(many_fluents());
    struct Case {
        std::initializer_list<const char*> literals;
        int hash;
    };
    const Case cases[] = {
        {{}, 0},
        {{"f00"}, 1},
        {{"-f00"}, 4},
        {{"f00", "-f00"}, 5},
        {{"-f63"}, 0},           // 128^2 = 16384 keeps none of its low 14 bits
        {{"-f63", "f00"}, 1},
        {{"f63", "-f62"}, (127 * 127 + 126 * 126) & 16383},
    };
    for (const Case& c : cases) {
        State* s = fx.state(c.literals);
        EXPECT_EQ(s->hash(), c.hash);
        delete s;
    }
}

TEST(State, OrderReadsLiteralsAsUnsignedNumber)
{
    Fixture fx(many_fluents());
    State* low = fx.state({"f00", "-f00", "f01"});  // bits 0,1,2
    State* high = fx.state({"-f01"});                // bit 3
    State* same = fx.state({"f00", "-f00", "f01"});
    State* top = fx.state({"-f63"});                 // bit 127
    EXPECT_TRUE(*low < *high);
    EXPECT_FALSE(*high < *low);
    EXPECT_FALSE(*low < *same);
    EXPECT_FALSE(*same < *low);
    EXPECT_TRUE(*high < *top);
    EXPECT_EQ(low->hash(), same->hash());
    for (State* s : {low, high, same, top})
        delete s;
}

TEST(State, SetTests)
{
    Fixture fx(many_fluents());
    State* s = fx.state({"f00", "-f01"});
    const Literals none;
    const Literals one{fx.lit("f00")};
    const Literals mixed{fx.lit("f00"), fx.lit("f01")};
    EXPECT_TRUE(s->includes(&none));
    EXPECT_FALSE(s->intersect(&none));
    EXPECT_FALSE(s->satisfies(&none));
    EXPECT_TRUE(s->includes(&one));
    EXPECT_FALSE(s->includes(&mixed));
    EXPECT_TRUE(s->intersect(&mixed));
    State* t = fx.state({"f00"});
    EXPECT_TRUE(s->includes(t));
    EXPECT_FALSE(t->includes(s));
    delete s;
    delete t;
}

TEST(CState, GoalAndHeuristicsOverMembers)
{
    // Goal clauses: {f00, f01} and {f02}.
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
    State* third = fx.state({"f01", "f02"});
    both.insert(third);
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
    EXPECT_EQ(capture_stdout([&] { cs.print(); }), "<{{-0,-1},{0,-1}}>");

    CState other;
    other.insert(made_first);
    EXPECT_TRUE(other < cs);  // proper prefix
    EXPECT_FALSE(cs < other);
}

TEST(CState, QueueOrder)
{
    // Clauses {f00, f01} and {f02}: more clauses everywhere first, then fewer
    // states, then a smaller sum of squared shortfalls.
    Fixture fx(many_fluents());
    auto make = [&](std::initializer_list<std::initializer_list<const char*>> states) {
        auto* cs = new CState;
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
