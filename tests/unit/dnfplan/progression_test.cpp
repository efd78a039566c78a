#include "dnfplan/belief/progression.h"

#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

namespace dnf::test {
namespace {

TEST(Progression, SplittingPendingEffectsAndSubsumption)
{
    Fixture fx(
        "fluent p, q, r, s;\n"
        "both causes r if p, q;\n"  // two open literals split a state in three
        "held causes r if p;\n"     // head already holds: no split
        "clash causes s, -s;\n"     // -s (the higher literal) wins
        "off causes r if -p;\n"
        "initially s;\n");
    Progression progression(&fx.domain, &fx.states);
    const ActionList& a = *fx.domain.get_actions();
    auto successor = [&](int action, std::initializer_list<std::initializer_list<const char*>> states) {
        CState cs;
        for (auto names : states)
            cs.insert(fx.state(names));
        std::unique_ptr<CState> next = progression.next_cstate(&cs, &a[action]);
        EXPECT_EQ(next->get_plan_length(), 1);
        return capture_stdout([&] {
            next->print();
            next->print_plan();
        });
    };
    EXPECT_EQ(successor(0, {{"s"}}), "<{{-0,3},{-1,3},{0,1,2,3}}>\"both\" ");
    EXPECT_EQ(successor(1, {{"r"}}), "<{{2}}>\"held\" ");
    EXPECT_EQ(successor(2, {{"p"}}), "<{{0,-3}}>\"clash\" ");
    EXPECT_EQ(successor(3, {{"p", "q"}}), "<{{0,1}}>\"off\" ");
    // A member that is a superset of another is dropped.
    EXPECT_EQ(successor(3, {{"p"}, {"p", "q"}}), "<{{0}}>\"off\" ");
    // Two members that become equal are one interned state.
    EXPECT_EQ(successor(2, {{"s"}, {"-s"}}), "<{{-3}}>\"clash\" ");
}

TEST(Progression, SubsumptionCheckDecidesOnceFromItsCounters)
{
    const char* domain =
        "fluent a, b;\n"
        "set causes a, b;\n"     // four complete states collapse into one
        "keep causes a if a;\n"  // changes nothing
        "initially a;\n";
    auto run = [&](int collapses, int keeps) {
        return capture_stdout([&] {
            Fixture fx(domain);
            Progression progression(&fx.domain, &fx.states);
            const ActionList& a = *fx.domain.get_actions();
            CState four;
            for (auto names : {std::initializer_list<const char*>{"a", "b"}, {"a", "-b"}, {"-a", "b"},
                               {"-a", "-b"}})
                four.insert(fx.state(names));
            for (int i = 0; i < collapses; ++i)
                progression.next_cstate(&four, &a[0]);
            for (int i = 0; i < keeps; ++i)
                progression.next_cstate(&four, &a[1]);
        });
    };
    // Every collapse makes three tests that all succeed: the check stays on.
    EXPECT_EQ(run(2000, 0), "count = 501 < times = 501\nCheck, count = 5001, times = 5001\n");
    // 300 successes are one in twenty of 5001 tests: the check stays on.
    EXPECT_EQ(run(100, 1000), "count = 300 < times = 501\nCheck, count = 300, times = 5001\n");
    // 180 are fewer: the check is switched off at the final decision.
    EXPECT_EQ(run(60, 1000), "count = 180 < times = 501\nNo check, count = 180 < times = 5001\n");
    // At most one success in the first 500 tests switches it off at once.
    EXPECT_EQ(run(0, 1000), "No check, count = 0 < times = 501\n");
}

}  // namespace
}  // namespace dnf::test
