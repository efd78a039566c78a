/*
 * Checks the planner's printed report, once after executing a given plan through main() and once
 * on a planner that has done nothing. The search figures must stay at zero in both.
 */
#include "dnfplan/planner.h"

#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

namespace dnf::test {
namespace {

TEST(Planner, ExecutionReportsNoSearchTimeAndNoBeliefStates)
{
    const Outcome o = run_isolated([] {
        Reader reader;
        parse_text(reader, "fluent a;\ngo causes a;\ninitially -a;\ngoal a;\n");
        Timer timer;
        Planner planner(&reader, &timer);
        planner.set_task(common::DOPLAN);
        // The plan's steps are added before main() runs, as DOPLAN executes them instead of
        // searching.
        planner.add_plan_action("go");
        planner.main();
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("<{{0}}> (GOAL)\n\nSTATISTICS\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("  Search: 0.000 (sec) [0.00 %]\n"), std::string::npos) << o.out;
    // The two states are {-a} at the start and {a} after go.
    EXPECT_NE(o.out.find("Total states allocated: 2\nTotal cstate(s): 0\nTotal cstate(s) explored 0\n"),
              std::string::npos)
        << o.out;
}

TEST(Planner, StatisticsOfAnUntimedRunShowZeroShares)
{
    // No time has been measured, so the total is zero and the shares must print as 0.00, not as
    // the result of 0 / 0.
    Reader reader;
    Timer timer;
    Planner planner(&reader, &timer);
    EXPECT_EQ(capture_stdout([&] { planner.print_statistics(); }),
              "STATISTICS\n---------------------\n"
              "Total time: 0.000 (sec) \n"
              "  Reading: 0.000 (sec) [0.00 %]\n"
              "  Preprocessing: 0.000 (sec) [0.00 %]\n"
              "  Search: 0.000 (sec) [0.00 %]\n"
              "Total states allocated: 0\nTotal cstate(s): 0\nTotal cstate(s) explored 0\n");
}

}  // namespace
}  // namespace dnf::test
