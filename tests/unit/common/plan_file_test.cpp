/*
 * Checks reading and writing of plan files through real files in the temporary directory. The
 * reading tests look at the steps and their line numbers, the writing tests at the exact bytes and
 * at what remains on disk. Each test uses its own scratch name, so they do not overwrite one
 * another.
 */
#include "common/plan_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

using common::PlanStep;

namespace {

std::string scratch(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("plan_file_test_" + name)).string();
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(PlanFile, ReadSkipsCommentsAndBlankLinesAndKeepsLineNumbers)
{
    const std::string path = scratch("read");
    std::ofstream(path) << "; a header\n\n  (go-down e0 f1 f0)  ; first\r\n\t\nmove(b2,table)\n; cost = 2 (unit cost)";
    std::vector<PlanStep> steps;
    ASSERT_TRUE(common::read_plan_file(path, steps));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].text, "(go-down e0 f1 f0)");
    EXPECT_EQ(steps[1].line, 5);
    EXPECT_EQ(steps[1].text, "move(b2,table)");
    std::remove(path.c_str());
}

TEST(PlanFile, MissingFileCannotBeRead)
{
    std::vector<PlanStep> steps;
    EXPECT_FALSE(common::read_plan_file(scratch("does-not-exist"), steps));
}

TEST(PlanFile, WrittenPlanReadsBackWithCostLine)
{
    const std::string path = scratch("write");
    ASSERT_TRUE(common::write_plan_file(path, {"(a x)", "(b)"}));
    EXPECT_EQ(slurp(path), "(a x)\n(b)\n; cost = 2 (unit cost)\n");
    // No file with the .part suffix may remain beside the plan after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // Writing to the same path again replaces the old plan, and an empty plan still gets its cost
    // line.
    ASSERT_TRUE(common::write_plan_file(path, {}));
    EXPECT_EQ(slurp(path), "; cost = 0 (unit cost)\n");
    std::remove(path.c_str());
}

TEST(PlanFile, UnwritablePlaceLeavesNothing)
{
    // The parent directory does not exist, so no file can be created there.
    const std::string path = scratch("no-such-dir") + "/plan";
    EXPECT_FALSE(common::write_plan_file(path, {"(a)"}));
    EXPECT_FALSE(std::filesystem::exists(path));
}
