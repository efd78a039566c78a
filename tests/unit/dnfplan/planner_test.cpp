#include "support.h"

#include <gtest/gtest.h>

namespace {

// Prints the terms of a DNF in the state print format.
std::string show(const Planner& planner, const Terms& terms)
{
    return capture_stdout([&] {
        for (const Bitset& t : terms) {
            std::cout << "{";
            planner.print(t);
            std::cout << "}";
        }
    });
}

}  // namespace

TEST(Planner, DomainNumbersSortedFluentsAndCollectsActionsByFirstMention)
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
    EXPECT_EQ(fx.lit("a"), 0);
    EXPECT_EQ(fx.lit("-a"), 1);
    EXPECT_EQ(fx.lit("b"), 2);
    EXPECT_EQ(fx.lit("-b"), 3);
    EXPECT_EQ(fx.planner->get_literal_count(), 4u);

    const ActionList& actions = *fx.planner->get_actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].get_name(), "go");
    EXPECT_EQ(actions[1].get_name(), "stop");
    const EffectList& effects = *actions[0].get_effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(*effects.front().get_head(), (Literals{2}));
    EXPECT_EQ(*effects.front().get_body(), (Literals{0}));
    EXPECT_EQ(*effects.front().get_neg_body(), (Literals{1}));
    EXPECT_TRUE(effects.back().get_body()->empty());
    EXPECT_EQ(*actions[0].get_execs(), (ExecList{{0}}));
    EXPECT_EQ(*actions[0].get_imposs(), (ExecList{{2}}));

    const StaticLaws& statics = *fx.planner->get_statics();
    ASSERT_EQ(statics.size(), 2u);
    EXPECT_EQ(*statics.front().get_head(), (Literals{0}));
    EXPECT_EQ(*statics.front().get_neg_body(), (Literals{3}));
    EXPECT_TRUE(statics.back().get_body()->empty());
}

TEST(Planner, GoalClausesAndGoalLiterals)
{
    Fixture fx("fluent a, b, c;\ninitially a;\ngoal (a | b), (c | -a);\n");
    // Clauses in set order of their names: {-a, c} < {a, b}.
    EXPECT_EQ(*fx.planner->get_gd(), (std::vector<Literals>{{1, 4}, {0, 2}}));
    Bitset goal(6);
    for (int l : {0, 1, 2, 4})
        goal.set(l);
    EXPECT_EQ(fx.planner->get_goal(), goal);

    Bitset bits(6);
    EXPECT_TRUE(Planner::insert(bits, {0, 2}));
    EXPECT_FALSE(Planner::insert(bits, {2, 0}));
}

TEST(Planner, InitialFormulaToDNF)
{
    struct Case {
        const char* formula;
        bool ok;
        const char* terms;
    };
    // Fluents a, b, c are 0, 1, 2.
    const Case cases[] = {
        {"a", true, "{0}"},
        {"(a | b), -c", true, "{0,-2}{1,-2}"},
        {"a | -a", true, ""},
        {"(a | -a), b", true, "{1}"},
        {"b, (a | -a)", true, "{1}"},
        {"(a | b), a", true, "{0}"},
        {"a, (a | b)", true, "{0}"},
        {"a | a | a", true, "{0}"},
        {"a | b, c | -a", true, ""},
        {"(a | b), (-a | c)", true, "{-0,1}{0,2}{1,2}"},
        {"a, -a", false, ""},
        {"(a, -a) | b", true, "{1}"},
        {"b | (a, -a)", true, "{1}"},
        {"(a | b), (-a, -b)", false, ""},
    };
    for (const Case& c : cases) {
        Fixture fx(std::string("fluent a, b, c;\ninitially ") + c.formula + ";\n");
        Terms terms;
        EXPECT_EQ(fx.planner->DNF(fx.reader.get_init(), terms), c.ok) << c.formula;
        EXPECT_EQ(show(*fx.planner, terms), c.terms) << c.formula;
    }
}

TEST(Planner, CostEstimates)
{
    Fixture fx("fluent a, b, c;\ninitially (a | b), -c;\n");
    EXPECT_EQ(fx.planner->DNF_cost(fx.reader.get_init()), 2);
    EXPECT_EQ(fx.planner->CNF_cost(fx.reader.get_init()), 2);
    Fixture wide("fluent a, b, c;\ninitially (a | b | c), (a | b), c;\n");
    EXPECT_EQ(wide.planner->DNF_cost(wide.reader.get_init()), 6);
    EXPECT_EQ(wide.planner->CNF_cost(wide.reader.get_init()), 3);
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
    const ActionList& a = *fx.planner->get_actions();
    struct Case {
        int action;
        std::initializer_list<const char*> state;
        bool executable;
    };
    const Case cases[] = {
        {0, {}, true},
        {1, {}, false},
        {1, {"p", "-q"}, false},
        {2, {}, false},     // p unknown: the impossibility may hold
        {2, {"p"}, false},
        {2, {"-p"}, true},
        {3, {"q"}, true},   // one executability condition is enough
        {3, {"p", "q"}, true},
        {3, {"-p", "-q"}, false},
        {3, {}, false},
    };
    for (const Case& c : cases) {
        State* s = fx.state(c.state);
        EXPECT_EQ(a[c.action].is_executable(s), c.executable) << a[c.action].get_name();
        delete s;
    }

    CState empty;
    EXPECT_TRUE(a[1].is_executable(&empty));
    CState cs;
    cs.insert(fx.state({"-p"}));
    EXPECT_TRUE(a[2].is_executable(&cs));
    cs.insert(fx.state({"p"}));
    EXPECT_FALSE(a[2].is_executable(&cs));
}

TEST(Effect, SetBodyReplacesNegativeBody)
{
    Effect e;
    e.set_body({0, 3});
    e.set_body({4});
    EXPECT_EQ(*e.get_neg_body(), (Literals{5}));
    Action a(nullptr, "x");
    a.add_effect({2}, {});
    Action copy = a;
    copy.add_exec({1});
    copy.add_effect({3}, {0});
    EXPECT_EQ(a.get_effects()->size(), 1u);
    EXPECT_TRUE(a.get_execs()->empty());
    EXPECT_EQ(*copy.get_effects()->back().get_body(), (Literals{0}));
}

TEST(Successor, SplittingPendingEffectsAndSubsumption)
{
    Fixture fx(
        "fluent p, q, r, s;\n"
        "both causes r if p, q;\n"      // two open literals split a state in three
        "held causes r if p;\n"         // head already holds: no split
        "clash causes s, -s;\n"         // -s (the higher literal) wins
        "off causes r if -p;\n"
        "initially s;\n");
    Planner& planner = *fx.planner;
    const ActionList& a = *planner.get_actions();
    auto successor = [&](int action, std::initializer_list<std::initializer_list<const char*>> states) {
        CState cs;
        for (auto names : states)
            cs.insert(planner.add_state(fx.state(names)));
        CState* next = planner.next_cstate(&cs, &a[action]);
        std::string text = capture_stdout([&] { next->print(); });
        EXPECT_EQ(next->get_plan_length(), 1);
        EXPECT_EQ(next->get_action(), &a[action]);
        delete next;
        return text;
    };
    EXPECT_EQ(successor(0, {{"s"}}), "<{{-0,3},{-1,3},{0,1,2,3}}>");
    EXPECT_EQ(successor(1, {{"r"}}), "<{{2}}>");
    EXPECT_EQ(successor(2, {{"p"}}), "<{{0,-3}}>");
    EXPECT_EQ(successor(3, {{"p", "q"}}), "<{{0,1}}>");
    // A member that is a superset of another is dropped.
    EXPECT_EQ(successor(3, {{"p"}, {"p", "q"}}), "<{{0}}>");
    // Two members that become equal are one interned state.
    EXPECT_EQ(successor(2, {{"s"}, {"-s"}}), "<{{-3}}>");
}

TEST(Successor, SubsumptionCheckDecidesOnceFromItsCounters)
{
    const char* domain =
        "fluent a, b;\n"
        "set causes a, b;\n"  // four complete states collapse into one
        "keep causes a if a;\n"  // changes nothing
        "initially a;\n";
    auto run = [&](int collapses, int keeps) {
        return capture_stdout([&] {
            Fixture fx(domain);
            Planner& planner = *fx.planner;
            const ActionList& a = *planner.get_actions();
            CState four;
            for (auto names : {std::initializer_list<const char*>{"a", "b"}, {"a", "-b"}, {"-a", "b"},
                               {"-a", "-b"}})
                four.insert(planner.add_state(fx.state(names)));
            for (int i = 0; i < collapses; ++i)
                delete planner.next_cstate(&four, &a[0]);
            for (int i = 0; i < keeps; ++i)
                delete planner.next_cstate(&four, &a[1]);
        });
    };
    // Every collapse makes three tests that all succeed: the check stays on.
    EXPECT_EQ(run(2000, 0), "count = 501 < times = 501\nCheck, count = 5001, times = 5001\n");
    // 300 successes are one in twenty of 5001 tests: the check stays on.
    EXPECT_EQ(run(100, 1000), "count = 300 < times = 501\nCheck, count = 300, times = 5001\n");
    // 180 are fewer: the check is switched off at the final decision.
    EXPECT_EQ(run(60, 1000), "count = 180 < times = 501\nNo check, count = 180 < times = 5001\n");
}

TEST(Planner, ExecutionReportsNoSearchTimeAndNoBeliefStates)
{
    const Outcome o = run_isolated([] {
        Reader reader;
        parse_text(reader, "fluent a;\ngo causes a;\ninitially -a;\ngoal a;\n");
        Timer timer;
        Planner planner(&reader, &timer);
        planner.set_task(DOPLAN);
        planner.add_plan_action("go");
        planner.main();
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("<{{0}}> (GOAL)\n\nSTATISTICS\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("  Search: 0.000 (sec) [0.00 %]\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Total states allocated: 2\nTotal cstate(s): 0\nTotal cstate(s) explored 0\n"),
              std::string::npos)
        << o.out;
}

TEST(Planner, StatisticsOfAnUntimedRunShowZeroShares)
{
    Reader reader;
    Timer timer;
    Planner planner(&reader, &timer);
    planner.allocate_tables();
    EXPECT_EQ(capture_stdout([&] { planner.print_statistics(); }),
              "STATISTICS\n---------------------\n"
              "Total time: 0.000 (sec) \n"
              "  Reading: 0.000 (sec) [0.00 %]\n"
              "  Preprocessing: 0.000 (sec) [0.00 %]\n"
              "  Search: 0.000 (sec) [0.00 %]\n"
              "Total states allocated: 0\nTotal cstate(s): 0\nTotal cstate(s) explored 0\n");
}
