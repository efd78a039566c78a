#include "dnfplan/samples/sample_planner.h"

#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dnf::test {
namespace {

std::vector<const Action*> steps_of(const Fixture& fx, const std::vector<std::size_t>& plan)
{
    std::vector<const Action*> steps;
    for (std::size_t a : plan)
        steps.push_back(&(*fx.domain.get_actions())[a]);
    return steps;
}

TEST(SamplePlanner, UnsolvableOnceTwoStatesAreSampled)
{
    // Either action reaches the goal, but each only where x has its value:
    // a plan for one state fails on the other, and none works for both.
    Fixture fx("fluent x, g;\n"
               "left causes g;\n"
               "right causes g;\n"
               "executable left if x;\n"
               "executable right if -x;\n"
               "initially x | -x;\n"
               "initially -g;\n"
               "goal g;\n");
    SamplePlanner planner(fx.domain, fx.reader.get_init());
    std::vector<std::size_t> plan;
    EXPECT_EQ(planner.run(plan), SamplePlanner::Outcome::UNSOLVABLE);
    ASSERT_EQ(planner.sample().size(), 2u);
    EXPECT_NE(planner.sample()[0], planner.sample()[1]);
    EXPECT_EQ(planner.rounds(), 2u);
}

TEST(SamplePlanner, PlanPassesTheCheckAfterCounterexamples)
{
    // A plan for one state pushes only the switches that are off in it;
    // every switch that is on in the first state must be sampled off.
    Fixture fx("fluent on(s1), on(s2), on(s3), done;\n"
               "push(s1) causes on(s1) if -on(s1);\n"
               "push(s2) causes on(s2) if -on(s2);\n"
               "push(s3) causes on(s3) if -on(s3);\n"
               "finish causes done;\n"
               "executable finish if on(s1), on(s2), on(s3);\n"
               "initially on(s1) | -on(s1);\n"
               "initially on(s2) | -on(s2);\n"
               "initially on(s3) | -on(s3);\n"
               "initially -done;\n"
               "goal done;\n");
    SamplePlanner planner(fx.domain, fx.reader.get_init());
    std::vector<std::size_t> plan;
    ASSERT_EQ(planner.run(plan), SamplePlanner::Outcome::PLAN);
    EXPECT_GE(plan.size(), 4u);
    SatCheck check(fx.domain, fx.reader.get_init());
    EXPECT_TRUE(check.check(steps_of(fx, plan), nullptr).goal);
    EXPECT_EQ(planner.rounds(), planner.sample().size());
}

}  // namespace
}  // namespace dnf::test
