// The front door's own logic: the rewrite of standard PDDL into the planners'
// dialect with its map back to the user's lines, plan-line forms, and the
// portfolio's time shares.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "confplan/input.h"
#include "confplan/portfolio.h"
#include "confplan/translation.h"

namespace {

// CTest runs each test as a process of its own, side by side: the test's name
// and the process keep their files apart.
std::string write_temp(const std::string& name, const std::string& text)
{
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = ::testing::TempDir() + test + "." + std::to_string(getpid()) + "." + name;
    std::ofstream(path) << text;
    return path;
}

const char* DOMAIN = "(define (domain d)\n"
                     "  (:predicates (p) (q))\n"
                     "  (:action a :effect (p)))\n";

TEST(PlanningInput, RewrittenLinesMapBackToTheirFilesAndLines)
{
    // Goal before init, no (:domain ...), a bare fact list: the goal's line
    // follows the init's in the rewritten text, yet maps back to line 3.
    const std::string domain = write_temp("domain.pddl", DOMAIN);
    const std::string problem = write_temp("problem.pddl",
                                           "(define (problem x)\n"
                                           "\n"
                                           "  (:goal (p))\n"
                                           "  (:init (q)))\n");
    confplan::PlanningInput input;
    confplan::InputError error;
    ASSERT_EQ(input.read({domain, problem}, error), confplan::SOLVED) << error.message;
    EXPECT_EQ(input.text(),
              "(define (domain d)\n(:predicates (p) (q))\n(:action a :effect (p)))\n"
              "(define (problem x) (:domain d)\n(:init (and (q)))\n(:goal (p))\n)\n");
    EXPECT_EQ(input.origin(1), domain + ":1");
    EXPECT_EQ(input.origin(4), problem + ":1");
    EXPECT_EQ(input.origin(5), problem + ":4");
    EXPECT_EQ(input.origin(6), problem + ":3");
}

TEST(PlanningInput, RefusedConstructsAndMalformedFilesNameTheirLine)
{
    struct Case {
        const char* problem;
        confplan::Status status;
        const char* where;  // line of the problem file
        const char* message;
    };
    const Case cases[] = {
        {"(define (problem x)\n(:init)\n(:goal (p))\n(:metric minimize (c)))", confplan::UNSUPPORTED, "4",
         "plan metrics (:metric)"},
        {"(define (problem x)\n(:init (p))", confplan::INPUT_ERROR, "1", "\"(\" is never closed"},
        {"(define (problem x)\n(:init (p)))\n)", confplan::INPUT_ERROR, "3", "unbalanced \")\""},
        {"(define (problem x)\n(:init (p)))", confplan::INPUT_ERROR, "1", "the problem has no :goal"},
        {"(define (problem x)\n(:goal (p))\n(:situation s))", confplan::INPUT_ERROR, "3:2",
         "unknown problem section :situation"},
    };
    const std::string domain = write_temp("domain.pddl", DOMAIN);
    for (const Case& c : cases) {
        const std::string problem = write_temp("problem.pddl", c.problem);
        confplan::PlanningInput input;
        confplan::InputError error;
        EXPECT_EQ(input.read({domain, problem}, error), c.status) << c.problem;
        EXPECT_EQ(error.where, problem + ":" + c.where) << c.problem;
        EXPECT_EQ(error.message, c.message) << c.problem;
    }
}

TEST(PlanLines, AnyCaseSpacingAndParenthesesGiveOneForm)
{
    EXPECT_EQ(confplan::normal_form("(DUNK  P1 bowl)"), "(dunk p1 bowl)");
    EXPECT_EQ(confplan::normal_form("  dunk p1\tbowl "), "(dunk p1 bowl)");
    EXPECT_EQ(confplan::normal_form("( flush )"), "(flush)");
    EXPECT_EQ(confplan::normal_form("   "), "");
}

TEST(Portfolio, TimeIsSharedByWeightWithTheMethodsThatWait)
{
    EXPECT_DOUBLE_EQ(confplan::time_share(60, 2, 0), 60);  // nobody waits
    EXPECT_DOUBLE_EQ(confplan::time_share(60, 2, 1), 40);  // one core: exact before approx-ph
    EXPECT_DOUBLE_EQ(confplan::time_share(60, 1, 2), 20);
    EXPECT_DOUBLE_EQ(confplan::time_share(30, 0, 0), 30);  // weight 0 takes what is left
    EXPECT_DOUBLE_EQ(confplan::time_share(30, 0, 1), 15);
}

}  // namespace
