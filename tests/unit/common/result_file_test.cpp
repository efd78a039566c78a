// The reading of a result file: every field a program writes, fields it
// does not know skipped, and every malformed file refused rather than read
// in part.
#include "common/result_file.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultFile, ReadsEveryFieldAndSkipsUnknownOnes)
{
    common::Result result;
    std::string error;
    ASSERT_TRUE(common::parse_result(
        R"json({"program": "dnfplan", "status": "not executable", "step": 3, "executed": 3, "line": 7, "column": 2,
            "plan": ["a(1)", "b \"x\"\\y\n"], "checked": true, "sampled_states": 0,
            "belief_states": 9,
            "message": "ERROR: Too\tmany\u0001", "limit": "Too many fluents: 9",
            "later": {"nested": [1, -2.5e3, "s", true, null, {}]}, "statistics": {"expansions": 12, "rate": 0.5}}
        )json",
        result, error))
        << error;
    EXPECT_EQ(result.program, "dnfplan");
    EXPECT_EQ(result.status, "not executable");
    EXPECT_EQ(result.step, 3);
    EXPECT_EQ(result.executed, 3);
    EXPECT_EQ(result.line, 7);
    EXPECT_EQ(result.column, 2);
    EXPECT_TRUE(result.has_plan);
    EXPECT_EQ(result.plan, (std::vector<std::string>{"a(1)", "b \"x\"\\y\n"}));
    EXPECT_TRUE(result.checked);
    EXPECT_EQ(result.sampled_states, 0);
    EXPECT_EQ(result.belief_states, 9);
    EXPECT_EQ(result.message, "ERROR: Too\tmany\x01");
    EXPECT_EQ(result.limit, "Too many fluents: 9");
    // This field comes after the nested unknown one, so it also shows that skipping stops exactly
    // at the end of the skipped value.
    EXPECT_EQ(result.statistics, (std::map<std::string, double>{{"expansions", 12}, {"rate", 0.5}}));

    // The same result object is parsed into again: has_plan with no steps tells an empty plan from
    // an absent one, and step falls from 3 back to -1, so nothing of the earlier parse remains.
    ASSERT_TRUE(common::parse_result(R"({"status": "plan", "plan": []})", result, error)) << error;
    EXPECT_TRUE(result.has_plan && result.plan.empty());
    EXPECT_EQ(result.step, -1);
}

TEST(ResultFile, RefusesWhatIsNotOneWholeResult)
{
    // A step of -1 is refused in the text although -1 is what an absent step reads as. The last
    // case breaks inside an unknown field, so skipped values must be well formed too.
    for (const char* text : {
             "",
             "{}",                                        // no status
             R"({"status": "plan"} {})",                  // text after it
             R"({"status": "plan")",                      // cut short
             R"({"status": "plan", })",
             R"({"status": plan})",
             R"({"status": "plan", "step": "3"})",        // a field of the wrong type
             R"({"status": "plan", "step": -1})",
             R"({"status": "plan", "step": 2.5})",
             R"({"status": "plan", "plan": ["a", 1]})",
             R"({"status": "plan", "checked": 1})",
             R"({"status": "pl\qan"})",                   // a bad escape
             R"({"status": "plan", "message": "open)",
             R"({"status": "plan", "later": [1, 2})",
         }) {
        // Fresh objects per text ensure that a non-empty error comes from this very call.
        common::Result result;
        std::string error;
        EXPECT_FALSE(common::parse_result(text, result, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    common::Result result;
    std::string error;
    EXPECT_FALSE(common::read_result("/nonexistent/result", result, error));
    EXPECT_EQ(error, "no result file");
}

}  // namespace
