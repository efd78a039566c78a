// The portfolio's stage machine on scripted planners (fake_runner.h): which
// plan wins, what is ended, how the time is shared, and how the ends of the
// planners (a failed translation, a signal, the result statuses) make the
// run's status.
#include "confplan/portfolio.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/exit_status.h"
#include "confplan/child.h"
#include "confplan/reduction.h"
#include "fake_runner.h"

namespace {

using confplan_test::FakeRunner;
using confplan_test::Script;
using confplan_test::Started;

// Each action's PDDL form stands after the % on its line. The names must agree with the two
// spellings plan_after writes: dunk_p1 is the translated step, (dunk p1) the same step in PDDL.
constexpr const char* TRANSLATION = "fluent armed;\naction dunk_p1;  % (dunk p1)\naction flush;  % (flush)\n";

// A script that hands back the result `json`.
Script with_result(Script script, const std::string& json)
{
    script.result = json;
    return script;
}

// pddl2al's translation, after `seconds`.
Script translated(double seconds = 1)
{
    return with_result({seconds, 0, 0, TRANSLATION, "", {}}, R"({"program": "pddl2al", "status": "translated"})");
}

// A search that ends after `seconds` with a plan of the problem's two steps.
Script plan_after(double seconds, const Started& start)
{
    const bool translated = start.program == "dnfplan";
    return with_result({seconds, 0, 0, "", "", {{"plan", translated ? "dunk_p1\nflush\n" : "(dunk p1)\n(flush)\n"}}},
                       R"({"status": "plan"})");
}

// An execution of the plan file it is given: every step, then the verdict.
Script execution(const Started& start, bool goal)
{
    const auto at = std::find(start.args.begin(), start.args.end(), "--execute-plan");
    std::ifstream plan(*(at + 1));
    std::size_t steps = 0;
    for (std::string line; std::getline(plan, line);)
        steps += !line.starts_with(";");
    return with_result({1, 0, 0, "", "", {}}, std::string(R"({"status": ")") + (goal ? "valid" : "goal missed") +
                                                  R"(", "executed": )" + std::to_string(steps) + "}");
}

// A run that ends after a second with an exit status, or by a signal, and
// the result a planner hands back with that status (none for another).
Script ends(int exit_code, int signal = 0)
{
    const char* status = exit_code == common::EXIT_NO_PLAN          ? "no plan"
                         : exit_code == common::EXIT_SEARCH_GAVE_UP ? "gave up"
                                                                    : nullptr;
    return {1, exit_code, signal, "", "", {}, 6,
            status && signal == 0 ? std::string(R"({"status": ")") + status + "\"}" : ""};
}

// A run that ends after a second, with status 1, on an error line.
Script error(const std::string& line, int exit_code = 1)
{
    return with_result({1, exit_code, 0, "", "", {}}, R"({"status": "error", "message": ")" + line + "\"}");
}

// A planner's end on an input past its fluent limit.
Script limit(const std::string& program, int fluents)
{
    const std::string what = "Too many fluents: " + std::to_string(fluents) + " (at most 32768)";
    return with_result({1, 1, 0, "", "", {}}, R"({"program": ")" + program +
                                                  R"(", "status": "limit", "message": "ERROR: )" + what +
                                                  R"(.", "limit": ")" + what + "\"}");
}

// dnfplan and approxplan both serve as searcher and as checker, so the program's name can't tell
// the two roles apart; this flag does.
bool validating(const Started& start) { return start.has("--execute-plan"); }

bool reducing(const Started& start) { return start.has("--reduce-plan"); }

// The reducer, which removes nothing: the plan it was given, checked.
Script reduced_as_given(const Started& start)
{
    const auto at = std::find(start.args.begin(), start.args.end(), "--reduce-plan");
    std::ifstream in(*(at + 1));
    std::stringstream plan;
    plan << in.rdbuf();
    return with_result({1, 0, 0, "", "", {{"reduced.plan", plan.str()}}}, R"({"status": "plan"})");
}

// The lines of a plan file the portfolio wrote for a checker or the reducer.
std::size_t plan_steps(const Started& start, const std::string& flag)
{
    const auto at = std::find(start.args.begin(), start.args.end(), flag);
    std::ifstream plan(*(at + 1));
    std::size_t steps = 0;
    for (std::string line; std::getline(plan, line);)
        steps += !line.starts_with(";");
    return steps;
}

class PortfolioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string, and
        // m_scratch can be set from it once the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "portfolio-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_scratch = pattern;
        std::ofstream(m_scratch + "/problem.pddl") << "(define (problem p))\n";
    }
    void TearDown() override { std::filesystem::remove_all(m_scratch); }

    // Runs the named methods on the runner; the status, with the record filled.
    confplan::Status run(FakeRunner& runner, const std::vector<std::string>& names, unsigned jobs,
                         double time_limit = 0, std::size_t memory_limit = 0, bool quiet = true)
    {
        confplan::PortfolioOptions options;
        for (const std::string& name : names)
            options.methods.push_back(confplan::find_method(name));
        options.jobs = jobs;
        options.time_limit = time_limit;
        options.memory_limit = memory_limit;
        options.anytime = m_anytime;
        options.improve = m_improve;
        const confplan::Programs programs{"/bin/approxplan", "/bin/dnfplan", "/bin/pddl2al", "", "", false};
        const confplan::Log log(quiet);
        confplan::Portfolio portfolio(options, programs, m_scratch, log, m_record, runner);
        return portfolio.run();
    }

    // Returns the first record with this name, by reference into m_record, so it holds until the
    // record is reset or filled again. A method without a record throws, which fails the test with
    // its name.
    const confplan::MethodResult& result(const std::string& name) const
    {
        for (const confplan::MethodResult& m : m_record.methods)
            if (m.method == name)
                return m;
        throw std::runtime_error("no record of " + name);
    }

    std::string m_scratch;
    confplan::RunRecord m_record;
    bool m_anytime = false;
    bool m_improve = false;
};

TEST_F(PortfolioTest, TheFirstValidatedPlanWinsAndTheOthersAreEnded)
{
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated();
        if (validating(s))
            return execution(s, true);
        if (s.program == "approxplan")
            return plan_after(2, s);
        return {};  // exact's search runs on
    });
    EXPECT_EQ(run(runner, {"exact", "approx-ph"}, 2), confplan::SOLVED);
    EXPECT_EQ(m_record.plan_method, "approx-ph");
    EXPECT_EQ(m_record.plan, (std::vector<std::string>{"(dunk p1)", "(flush)"}));
    EXPECT_EQ(result("exact").outcome, confplan::Outcome::STOPPED);
    EXPECT_EQ(runner.running(), 0);
    // The plan of approxplan is checked on the translation, by parts first.
    const Started& check = *std::find_if(runner.started().begin(), runner.started().end(), validating);
    EXPECT_EQ(check.program, "dnfplan");
    EXPECT_TRUE(check.has("--by-parts"));
    const auto exact = std::find_if(runner.started().begin(), runner.started().end(),
                                    [](const Started& s) { return s.program == "dnfplan" && !validating(s); });
    ASSERT_NE(exact, runner.started().end());
    EXPECT_TRUE(exact->has("--result-status") && exact->killed);
}

TEST_F(PortfolioTest, APlanThatFailsValidationLetsTheNextOneWin)
{
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated();
        if (validating(s))
            return execution(s, std::find(s.args.begin(), s.args.end(), "--execute-plan")[1].find("/exact/") !=
                                    std::string::npos);
        return plan_after(s.program == "approxplan" ? 1 : 5, s);
    });
    EXPECT_EQ(run(runner, {"exact", "approx-ph"}, 2), confplan::SOLVED);
    EXPECT_EQ(m_record.plan_method, "exact");
    EXPECT_EQ(result("approx-ph").outcome, confplan::Outcome::INVALID);
    EXPECT_EQ(result("approx-ph").message, "the goal does not hold in every state after the last step");
}

TEST_F(PortfolioTest, ACheckerThatCannotDecidePassesThePlanUpTheLadder)
{
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated();
        if (validating(s) && s.has("--by-parts"))
            return error("ERROR: The condition depends on too many cases.", 0);
        if (validating(s))
            return execution(s, true);
        return plan_after(1, s);
    });
    EXPECT_EQ(run(runner, {"exact"}, 1), confplan::SOLVED);
    std::vector<std::string> checks;
    for (const Started& s : runner.started())
        if (validating(s))
            checks.push_back(s.has("--by-parts") ? "by parts" : "belief states");
    EXPECT_EQ(checks, (std::vector<std::string>{"by parts", "belief states"}));
}

// A checker's verdict is its result: a failing step or the goal decides; an
// error, or a result that is missing or malformed, decides nothing, and the
// plan goes up the ladder to the next checker, which finds it valid.
TEST_F(PortfolioTest, ACheckersResultIsItsVerdict)
{
    const struct {
        const char* result;
        confplan::Outcome outcome;
        const char* message;
        std::size_t checks;
    } cases[] = {
        {R"({"status": "not executable", "step": 2, "executed": 2})", confplan::Outcome::INVALID,
         "step 2, (flush): not executable in some state", 1},
        {R"({"status": "goal missed", "executed": 2})", confplan::Outcome::INVALID,
         "the goal does not hold in every state after the last step", 1},
        {R"({"status": "unknown action", "line": 1})", confplan::Outcome::INVALID,
         "step 1, (dunk p1): not an action of the problem (unknown name or objects, or never executable)", 1},
        {R"({"status": "valid", "executed": 1})", confplan::Outcome::PLAN, "", 2},  // it stopped short
        {R"({"status": "error", "message": "ERROR: Could not find action flush."})", confplan::Outcome::PLAN, "", 2},
        {R"({"status": "valid", "executed": 2)", confplan::Outcome::PLAN, "", 2},
        {"", confplan::Outcome::PLAN, "", 2},
    };
    for (const auto& c : cases) {
        FakeRunner runner([&c](const Started& s) -> Script {
            if (s.program == "pddl2al")
                return translated();
            if (validating(s) && s.has("--by-parts"))
                return with_result({1, std::string(c.result).find("unknown") != std::string::npos, 0, "", "", {}},
                                   c.result);
            if (validating(s))
                return execution(s, true);
            return plan_after(1, s);
        });
        m_record = {};
        std::filesystem::remove_all(m_scratch + "/approx-ph");
        run(runner, {"approx-ph"}, 1);
        EXPECT_EQ(result("approx-ph").outcome, c.outcome) << c.result;
        EXPECT_EQ(result("approx-ph").message, c.message) << c.result;
        EXPECT_EQ(std::count_if(runner.started().begin(), runner.started().end(), validating), c.checks) << c.result;
    }
}

TEST_F(PortfolioTest, MethodsThatWaitForACoreShareTheTimeByWeight)
{
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated();
        return {};  // every search runs until it is ended
    });
    EXPECT_EQ(run(runner, {"exact", "tags", "approx-ph"}, 1, 60), confplan::OUT_OF_TIME);
    // exact (weight 2) waits 1 s for the translation out of its 60 * 2/5 s;
    // tags (2) then gets 36 * 2/3 s, approx-ph what is left.
    std::vector<double> searches;
    for (const Started& s : runner.started())
        if (s.program != "pddl2al")
            searches.push_back(s.limits.seconds);
    EXPECT_EQ(searches, (std::vector<double>{23, 24, 12}));
    EXPECT_EQ(result("tags").outcome, confplan::Outcome::TIME_OUT);
}

// Without a time limit the methods take turns on one core: exact searches
// for ever, tags needs 2.5 s of search. exact's first slice (1 s, half of it
// waiting for the translation) ends and it is suspended; tags searches 1 s,
// exact 2 s, and tags finds its plan 1.5 s into its second slice of 2 s.
// With two cores exact keeps its own, and tags and samples take turns on
// the other: samples (1.5 s) ends in its second slice.
TEST_F(PortfolioTest, WithoutATimeLimitTheSearchesTakeTurnsInSlicesThatDouble)
{
    auto scripter = [](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated(0.5);
        if (validating(s))
            return execution(s, true);
        if (reducing(s))
            return ends(1);
        return s.has("tags") ? plan_after(2.5, s) : Script{};
    };
    FakeRunner runner(scripter);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(runner, {"exact", "tags"}, 1, 0, 0, false), confplan::SOLVED);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_record.plan_method, "tags");
    for (const char* line : {"suspended exact after its slice of 1.00 s, holding 5 MiB\n",
                             "resumed exact for a slice of 2.00 s\n", "suspended tags after its slice of 1.00 s",
                             "resumed tags for a slice of 2.00 s\n", "tags found a plan of length 2 after 2.50 s"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    std::vector<std::pair<std::string, int>> suspensions;
    for (const Started& s : runner.started())
        if (s.program == "dnfplan" && !validating(s) && !reducing(s))
            suspensions.emplace_back(s.has("tags") ? "tags" : "exact", s.suspensions);
    EXPECT_EQ(suspensions, (std::vector<std::pair<std::string, int>>{{"exact", 2}, {"tags", 1}}));
    EXPECT_EQ(runner.running(), 0);

    m_record = {};
    FakeRunner two_cores([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated(0.5);
        if (reducing(s))
            return ends(1);
        return validating(s) ? execution(s, true) : s.has("samples") ? plan_after(1.5, s) : Script{};
    });
    EXPECT_EQ(run(two_cores, {"exact", "tags", "samples"}, 2), confplan::SOLVED);
    EXPECT_EQ(m_record.plan_method, "samples");
    suspensions.clear();
    for (const Started& s : two_cores.started())
        if (s.program == "dnfplan" && !validating(s) && !reducing(s))
            suspensions.emplace_back(s.has("tags") ? "tags" : s.has("samples") ? "samples" : "exact", s.suspensions);
    EXPECT_EQ(suspensions, (std::vector<std::pair<std::string, int>>{{"exact", 0}, {"tags", 2}, {"samples", 1}}));
}

// A suspended search keeps its memory (its address space, 30 or 60 MiB of a
// limit of 100 on one core): the next search gets what is left, unless that
// is less than half its share; then the suspended one is ended, and starts
// again at its next turn. approx-ph needs 1.5 s of search.
TEST_F(PortfolioTest, WithoutATimeLimitASuspendedSearchKeepsItsMemoryOrIsEndedForIt)
{
    const struct {
        double held;
        std::size_t approx_limit;  // at its start
        std::vector<std::size_t> exact_limits;  // after its start
        int exact_starts;
    } cases[] = {
        {30, 70, {30, 94, 30}, 1},  // resumed with all but approx-ph's 6 MiB, then suspended again
        {60, 100, {60}, 2},     // ended, started again with 94, ended again
    };
    for (const auto& c : cases) {
        m_record = {};
        std::filesystem::remove_all(m_scratch + "/exact");
        std::filesystem::remove_all(m_scratch + "/approx-ph");
        FakeRunner runner([&c](const Started& s) -> Script {
            if (s.program == "pddl2al")
                return translated(0.5);
            if (validating(s))
                return execution(s, true);
            if (reducing(s))
                return ends(1);
            if (s.program == "approxplan")
                return plan_after(1.5, s);
            Script forever;
            forever.address_space = c.held;
            return forever;
        });
        EXPECT_EQ(run(runner, {"exact", "approx-ph"}, 1, 0, 100), confplan::SOLVED) << c.held;
        std::vector<const Started*> exact;
        const Started* approx = nullptr;
        for (const Started& s : runner.started()) {
            if (s.program == "dnfplan" && !validating(s) && !reducing(s))
                exact.push_back(&s);
            if (s.program == "approxplan" && !s.has("--execute-plan"))
                approx = &s;
        }
        ASSERT_TRUE(approx && !exact.empty()) << c.held;
        EXPECT_EQ(approx->limits.memory_mib, c.approx_limit) << c.held;
        EXPECT_EQ(exact.front()->memory_limits, c.exact_limits) << c.held;
        EXPECT_EQ(static_cast<int>(exact.size()), c.exact_starts) << c.held;
        EXPECT_EQ(exact.back()->limits.memory_mib, c.exact_starts == 1 ? 100u : 94u) << c.held;
        EXPECT_EQ(result("exact").outcome, confplan::Outcome::STOPPED) << c.held;
        EXPECT_EQ(runner.running(), 0) << c.held;
    }
}

// approx-ph runs out of the 70 MiB that exact's suspended 30 leave it: it
// starts again at its next turn with its whole share, exact ended for it.
TEST_F(PortfolioTest, WithoutATimeLimitASearchOutOfACutLimitStartsAgainWithItsShare)
{
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated(0.5);
        if (validating(s))
            return execution(s, true);
        if (reducing(s))
            return ends(1);
        if (s.program == "approxplan")
            return s.limits.memory_mib < 100 ? ends(common::EXIT_OUT_OF_MEMORY) : plan_after(0.5, s);
        Script forever;
        forever.address_space = 30;
        return forever;
    });
    EXPECT_EQ(run(runner, {"exact", "approx-ph"}, 1, 0, 100), confplan::SOLVED);
    std::vector<std::size_t> approx_limits;
    for (const Started& s : runner.started())
        if (s.program == "approxplan" && !s.has("--execute-plan"))
            approx_limits.push_back(s.limits.memory_mib);
    EXPECT_EQ(approx_limits, (std::vector<std::size_t>{70, 100}));
    EXPECT_EQ(m_record.plan_method, "approx-ph");
    EXPECT_EQ(runner.running(), 0);
}

TEST_F(PortfolioTest, AFailedTranslationEndsItsMethodsAndTheRestValidateWithoutIt)
{
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return error("ERROR: Atoms a-1 and a_1 both become a_1.");
        if (validating(s))
            return execution(s, true);
        return plan_after(2, s);
    });
    EXPECT_EQ(run(runner, {"exact", "approx-ph"}, 1), confplan::SOLVED);
    EXPECT_EQ(result("exact").outcome, confplan::Outcome::ERROR);
    EXPECT_EQ(result("exact").message, "pddl2al: ERROR: Atoms a-1 and a_1 both become a_1.");
    const Started& check = runner.started().back();
    EXPECT_EQ(check.program, "approxplan");
    EXPECT_TRUE(check.has("-c"));
}

TEST_F(PortfolioTest, TheProgressLineShowsTheMemoryOfTheRunningChild)
{
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated();
        return validating(s) ? execution(s, true) : plan_after(15, s);
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(runner, {"approx-ph"}, 1, 0, 0, false), confplan::SOLVED);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("confplan: approx-ph: searching, 10.00 s, 5 MiB\n"), std::string::npos) << log;
}

// Uses a real process, as a scripted one has no resident memory to read. The 5 s of sleep leave
// time to read it before the kill.
TEST(Child, ReadsTheResidentMemoryOfARunningChild)
{
    std::string error;
    const std::string dir = std::filesystem::temp_directory_path().string();
    const std::unique_ptr<confplan::Child> child =
        confplan::Child::start("/bin/sleep", {"5"}, dir, "child-test", {}, error);
    ASSERT_TRUE(child) << error;
    EXPECT_GT(child->memory_mib(), 0);
    child->kill(false);
    // kill() does not collect the child; reap() is repeated until it reports the end, with waits
    // of 0.01 s between the tries.
    while (!child->reap())
        confplan::wait_for_child(0.01);
    // SIGKILL shows that the kill ended the child, not the end of its sleep.
    EXPECT_EQ(child->signal(), SIGKILL);
    // The output files lie in the common temporary folder, outside any fixture's scratch folder,
    // so the test removes them itself.
    std::filesystem::remove(child->stdout_path());
    std::filesystem::remove(child->stderr_path());
}

TEST_F(PortfolioTest, HowTheSearchEndedMakesTheStatus)
{
    struct Case {
        const char* method;
        Script end;
        std::size_t memory_limit;
        confplan::Status status;
        confplan::Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"exact", ends(common::EXIT_NO_PLAN), 0, confplan::UNSOLVABLE, confplan::Outcome::UNSOLVABLE},
        {"tags", ends(common::EXIT_SEARCH_GAVE_UP), 0, confplan::NO_PLAN, confplan::Outcome::NO_PLAN},
        {"approx-ph", ends(common::EXIT_NO_PLAN), 0, confplan::NO_PLAN, confplan::Outcome::NO_PLAN},
        {"approx-ph", ends(common::EXIT_OUT_OF_MEMORY), 0, confplan::OUT_OF_MEMORY, confplan::Outcome::MEMORY_OUT},
        {"approx-ph", ends(-1, SIGSEGV), 0, confplan::INTERNAL_ERROR, confplan::Outcome::CRASH},
        {"approx-ph", ends(-1, SIGSEGV), 64, confplan::OUT_OF_MEMORY, confplan::Outcome::MEMORY_OUT},
        // A planner's limit that the input passes: not for this input; any
        // other error is an input error.
        {"exact", limit("dnfplan", 40000), 0, confplan::UNSUPPORTED, confplan::Outcome::NOT_FOR_INPUT},
        {"approx-ph", error("ERROR: Literal on is undeclared."), 0, confplan::INPUT_ERROR, confplan::Outcome::ERROR},
        // A result that is missing, malformed or names a plan file not
        // written is an internal error, whatever the exit status says.
        {"approx-ph", ends(0), 0, confplan::INTERNAL_ERROR, confplan::Outcome::CRASH},
        {"exact", ends(common::EXIT_NO_PLAN, 0), 0, confplan::UNSOLVABLE, confplan::Outcome::UNSOLVABLE},
        {"exact", with_result(ends(common::EXIT_NO_PLAN), R"({"status": "no plan")"), 0, confplan::INTERNAL_ERROR,
         confplan::Outcome::CRASH},
        {"exact", with_result(ends(0), R"({"status": "plan"} x)"), 0, confplan::INTERNAL_ERROR,
         confplan::Outcome::CRASH},
        // The result, not the exit status, tells how the search ended.
        {"exact", with_result(ends(0), R"({"status": "gave up"})"), 0, confplan::NO_PLAN, confplan::Outcome::NO_PLAN},
        {"approx-ph", with_result(ends(0), R"({"status": "plan"})"), 0, confplan::INTERNAL_ERROR,
         confplan::Outcome::CRASH},
    };
    for (const Case& c : cases) {
        FakeRunner runner([&c](const Started& s) -> Script {
            return s.program == "pddl2al" ? translated() : c.end;
        });
        m_record = {};
        std::filesystem::remove_all(m_scratch + "/" + c.method);
        EXPECT_EQ(run(runner, {c.method}, 1, 0, c.memory_limit), c.status) << c.method << " " << c.end.exit_code;
        EXPECT_EQ(result(c.method).outcome, c.outcome) << c.method << " " << c.end.exit_code;
    }
    EXPECT_EQ(result("approx-ph").message, "internal error: the result tells of a plan, but no plan file was written");
}

TEST_F(PortfolioTest, APlannersLimitIsTheReasonOfAnInputNoMethodTakes)
{
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated();
        return s.program == "dnfplan" ? limit("dnfplan", 40000) : limit("approxplan", 50000);
    });
    EXPECT_EQ(run(runner, {"exact", "approx-ph", "tags"}, 1), confplan::UNSUPPORTED);
    EXPECT_EQ(m_record.message, "no method takes this input: exact, tags: dnfplan's limit: Too many fluents: 40000 "
                                "(at most 32768); approx-ph: approxplan's limit: Too many fluents: 50000 (at most 32768)");
}

// The reduction of exact's two-step plan: the reducer's end, whether it
// checked what it left, and whether the one-step plan it writes validates
// decide which plan is reported; every failure reports the plan found, once
// validated.
TEST_F(PortfolioTest, AFailedReductionReportsThePlanValidatedBefore)
{
    const Script reduced = with_result({1, 0, 0, "", "", {{"reduced.plan", "flush\n"}}}, R"({"status": "plan"})");
    struct Case {
        const char* what;
        Script reducer;
        bool reduced_valid;
        std::size_t length;
    };
    const std::vector<Case> cases = {
        {"reduced and validated", reduced, true, 1},
        // The reducer's own check of the whole reduced plan stands: the
        // ladder, which would refuse it here, is not asked.
        {"reduced and checked by the reducer",
         with_result({1, 0, 0, "", "", {{"reduced.plan", "flush\n"}}}, R"({"status": "plan", "checked": true})"),
         false, 1},
        {"reduced plan invalid", reduced, false, 2},
        {"reducer crashed", ends(-1, SIGSEGV), true, 2},
        {"reducer wrote nothing", ends(0), true, 2},
        {"reducer found the plan invalid", with_result(ends(0), R"({"status": "not reduced"})"), true, 2},
        {"reducer failed", ends(1), true, 2},
        {"reducer ran on", {}, true, 2},
        {"nothing removed",
         with_result({1, 0, 0, "", "", {{"reduced.plan", "dunk_p1\nflush\n"}}}, R"({"status": "plan"})"), true, 2},
    };
    for (const Case& c : cases) {
        FakeRunner runner([&c](const Started& s) -> Script {
            if (s.program == "pddl2al")
                return translated();
            if (reducing(s))
                return c.reducer;
            if (validating(s))
                return execution(s, c.reduced_valid || plan_steps(s, "--execute-plan") == 2);
            return plan_after(1, s);
        });
        m_record = {};
        std::filesystem::remove_all(m_scratch + "/exact");
        EXPECT_EQ(run(runner, {"exact"}, 1), confplan::SOLVED) << c.what;
        EXPECT_EQ(m_record.plan.size(), c.length) << c.what;
        EXPECT_EQ(m_record.original_length, 2u) << c.what;
        EXPECT_EQ(m_record.reduced, c.length == 1 || std::string(c.what) == "nothing removed") << c.what;
        EXPECT_EQ(runner.running(), 0) << c.what;
        // Without a time limit the reducer removes for 5 s, and is ended
        // when it runs well beyond that.
        const auto reducer = std::find_if(runner.started().begin(), runner.started().end(), reducing);
        ASSERT_NE(reducer, runner.started().end()) << c.what;
        EXPECT_TRUE(reducer->has("--reduce-seconds") && reducer->has("5.000")) << c.what;
        EXPECT_EQ(plan_steps(*reducer, "--reduce-plan"), 2u) << c.what;
    }
}

TEST(Reduction, GetsATenthOfTheTimeLeftAndAtMostFiveSeconds)
{
    EXPECT_EQ(confplan::reduction_seconds(std::numeric_limits<double>::infinity()), 5);
    EXPECT_EQ(confplan::reduction_seconds(100), 5);
    EXPECT_EQ(confplan::reduction_seconds(20), 2);
    EXPECT_EQ(confplan::reduction_seconds(-1), 0);
}

// --anytime: a shorter plan starts again the methods that take a bound and
// search above it; a bounded search that gives up is not started again.
TEST_F(PortfolioTest, AnytimeStartsBoundedSearchesAgainBelowTheShortestPlan)
{
    m_anytime = true;
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated();
        if (reducing(s))
            return with_result({1, 0, 0, "", "", {{"reduced.plan", "dunk_p1\nflush\n"}}}, R"({"status": "plan"})");
        if (validating(s))
            return execution(s, true);
        if (s.has("--bound"))
            return ends(common::EXIT_SEARCH_GAVE_UP);
        return s.program == "approxplan" ? plan_after(2, s) : Script{};  // tags searches on
    });
    EXPECT_EQ(run(runner, {"tags", "approx-ph-ff"}, 2, 100), confplan::SOLVED);
    std::vector<std::string> searches;
    for (const Started& s : runner.started()) {
        if (s.program == "pddl2al" || validating(s) || reducing(s))
            continue;
        const auto bound = std::find(s.args.begin(), s.args.end(), "--bound");
        searches.push_back(std::string(s.has("tags") ? "tags" : "approx-ph-ff") +
                           (bound == s.args.end() ? "" : " " + *(bound + 1)) + (s.killed ? " killed" : ""));
    }
    EXPECT_EQ(searches, (std::vector<std::string>{"approx-ph-ff", "tags killed", "tags 2", "approx-ph-ff 2"}));
    EXPECT_EQ(result("approx-ph-ff").outcome, confplan::Outcome::PLAN);
    EXPECT_EQ(result("tags").outcome, confplan::Outcome::NO_PLAN);
    EXPECT_EQ(runner.running(), 0);
}

// A search for a shortest plan that proves one ends the anytime run, long
// before its limit: by a plan it calls shortest (status 6), or by meeting
// every state below the best plan's length (status 4 under the bound). The
// weighted search below the bound that comes first gives up, which is what
// starts the optimal one. tags, searching on, is ended.
TEST_F(PortfolioTest, AProvenShortestPlanEndsTheAnytimeRun)
{
    const struct {
        const char* name;
        Script optimal;
        std::size_t length;
    } cases[] = {
        {"a plan proven shortest",
         with_result({1, common::EXIT_SHORTEST_PLAN, 0, "", "", {{"plan", "dunk_p1\n"}}},
                     R"({"status": "shortest plan"})"),
         1},
        {"no plan below the best", ends(common::EXIT_NO_PLAN), 2},
    };
    for (const auto& c : cases) {
        m_anytime = true;
        FakeRunner runner([&c](const Started& s) -> Script {
            if (s.program == "pddl2al")
                return translated();
            if (reducing(s))
                return reduced_as_given(s);
            if (validating(s))
                return execution(s, true);
            if (s.has("--optimal"))
                return c.optimal;
            if (!s.has("samples"))
                return {};  // tags searches on
            return s.has("--bound") ? ends(common::EXIT_SEARCH_GAVE_UP) : plan_after(2, s);
        });
        EXPECT_EQ(run(runner, {"samples", "tags"}, 2, 100), confplan::SOLVED) << c.name;
        EXPECT_TRUE(m_record.shortest) << c.name;
        EXPECT_EQ(m_record.plan.size(), c.length) << c.name;
        EXPECT_EQ(result("tags").outcome, confplan::Outcome::STOPPED) << c.name;
        EXPECT_LT(runner.now() - runner.started().front().at, 10) << c.name;
        EXPECT_EQ(runner.running(), 0) << c.name;
        m_record = confplan::RunRecord();
    }
}

// The improvement phase after the first plan: tags's plan, found 5 s into
// the run, gives a phase of 2.5 s from then. The core it frees goes to
// samples, which has not run, rather than to a restart of tags; a shorter
// plan of samples found in the phase replaces the first, also when it is
// still being reduced as the phase ends; the searches end with the phase.
TEST_F(PortfolioTest, TheImprovementPhaseTakesAShorterPlanOnItsWay)
{
    const struct {
        const char* name;
        double samples_seconds;  // its search's, from 1006
        const char* method;      // of the plan reported
        std::size_t length;
        double end;  // of the run
    } cases[] = {
        {"found and reduced within the phase", 0.2, "samples", 1, 1007.5},
        {"found in the phase, reduced after it", 1.4, "samples", 1, 1008.4},
        {"not found within the phase", 2.0, "tags", 2, 1007.5},
    };
    for (const auto& c : cases) {
        m_improve = true;
        FakeRunner runner([&c](const Started& s) -> Script {
            if (s.program == "pddl2al")
                return translated();
            if (reducing(s))
                return reduced_as_given(s);
            if (validating(s))
                return execution(s, true);
            if (s.has("tags"))
                return s.has("--bound") ? Script{} : plan_after(4, s);
            if (s.has("samples") && s.has("--bound") && !s.has("--weight"))
                return with_result({c.samples_seconds, 0, 0, "", "", {{"plan", "flush\n"}}}, R"({"status": "plan"})");
            return {};  // exact, and samples again below its plan, search on
        });
        EXPECT_EQ(run(runner, {"exact", "tags", "samples"}, 2, 100), confplan::SOLVED) << c.name;
        EXPECT_EQ(m_record.plan_method, c.method) << c.name;
        EXPECT_EQ(m_record.plan.size(), c.length) << c.name;
        EXPECT_NEAR(runner.now(), c.end, 0.05) << c.name;
        EXPECT_EQ(result("exact").outcome, confplan::Outcome::STOPPED) << c.name;
        EXPECT_EQ(result("samples").outcome, c.length == 1 ? confplan::Outcome::PLAN : confplan::Outcome::STOPPED)
            << c.name;
        // tags does not start again while samples runs.
        EXPECT_EQ(std::count_if(runner.started().begin(), runner.started().end(),
                                [](const Started& s) { return s.has("tags"); }),
                  1)
            << c.name;
        EXPECT_EQ(runner.running(), 0) << c.name;
        m_record = confplan::RunRecord();
    }
}

// A lower bound that tags's first search reports beside its plan of 7 steps
// (found 0.3 s into the run, a phase of 0.15 s): far above it, the phase is
// extended, and samples, which has not run, finds a plan of 3 steps in it,
// which ends the extension; not far above it, or without one, samples is
// ended with the phase before its plan; a plan as short as the bound is a
// shortest one, and the run ends at once. Only the first searches compute a
// bound.
TEST_F(PortfolioTest, APlanFarAboveALowerBoundExtendsTheImprovementPhase)
{
    const struct {
        const char* name;
        const char* bound;  // the "statistics" of tags's result
        const char* method;  // of the plan reported
        std::size_t length;
        bool shortest;
        double end;  // of the run
    } cases[] = {
        {"far above the bound", R"({"lower_bound": 2})", "samples", 3, false, 1001.4},
        {"within 3 times the bound", R"({"lower_bound": 3})", "tags", 7, false, 1000.45},
        {"no bound", R"({})", "tags", 7, false, 1000.45},
        {"as short as the bound", R"({"lower_bound": 7})", "tags", 7, true, 1000.35},
    };
    const std::string seven_steps = "dunk_p1\nflush\ndunk_p1\nflush\ndunk_p1\nflush\nflush\n";
    const auto quick = [](Script script) {
        script.seconds = 0.05;
        return script;
    };
    for (const auto& c : cases) {
        m_improve = true;
        FakeRunner runner([&](const Started& s) -> Script {
            if (s.program == "pddl2al")
                return translated(0.1);
            if (reducing(s))
                return quick(reduced_as_given(s));
            if (validating(s))
                return quick(execution(s, true));
            if (s.has("tags") && !s.has("--bound"))
                return with_result({0.2, 0, 0, "", "", {{"plan", seven_steps}}},
                                   std::string(R"({"status": "plan", "statistics": )") + c.bound + "}");
            if (s.has("samples") && s.has("--bound"))
                return with_result({1, 0, 0, "", "", {{"plan", "dunk_p1\nflush\nflush\n"}}}, R"({"status": "plan"})");
            return {};  // exact searches on
        });
        EXPECT_EQ(run(runner, {"exact", "tags", "samples"}, 2, 100), confplan::SOLVED) << c.name;
        EXPECT_EQ(m_record.plan_method, c.method) << c.name;
        EXPECT_EQ(m_record.plan.size(), c.length) << c.name;
        EXPECT_EQ(m_record.shortest, c.shortest) << c.name;
        EXPECT_NEAR(runner.now(), c.end, 0.02) << c.name;
        // Only the first searches compute a bound: tags's, not that of samples in the phase.
        for (const Started& s : runner.started()) {
            if (s.program != "dnfplan" || validating(s) || reducing(s))
                continue;
            EXPECT_EQ(s.has("--lower-bound"), !s.has("samples")) << c.name << ": " << s.name;
        }
        EXPECT_EQ(runner.running(), 0) << c.name;
        m_record = confplan::RunRecord();
    }
}

// A longer plan found while the first is on its way, whose reduction would
// outlast the phase, is not waited for once the phase is over: tags's plan of
// two steps, found 5 s into the run, gives a phase to 1007.5; exact's plan
// of three, found at 1005.5, takes 3 s to reduce.
TEST_F(PortfolioTest, TheImprovementPhaseDoesNotWaitForALongerPlan)
{
    m_improve = true;
    FakeRunner runner([](const Started& s) -> Script {
        if (s.program == "pddl2al")
            return translated();
        if (reducing(s)) {
            Script script = reduced_as_given(s);
            script.seconds = static_cast<double>(plan_steps(s, "--reduce-plan"));
            return script;
        }
        if (validating(s))
            return execution(s, true);
        if (s.has("tags"))
            return s.has("--bound") ? Script{} : plan_after(4, s);
        if (!s.has("--bound"))  // exact
            return with_result({4.5, 0, 0, "", "", {{"plan", "dunk_p1\nflush\nflush\n"}}}, R"({"status": "plan"})");
        return {};
    });
    EXPECT_EQ(run(runner, {"exact", "tags"}, 2, 100), confplan::SOLVED);
    EXPECT_EQ(m_record.plan_method, "tags");
    EXPECT_EQ(m_record.plan.size(), 2u);
    EXPECT_NEAR(runner.now(), 1007.5, 0.05);
    EXPECT_EQ(runner.running(), 0);
}

// The phase's length: half the time to the first plan, at most a quarter of
// what is left of the limit, and at most IMPROVE_MOST_SECONDS.
TEST(Improvement, GetsHalfTheTimeToTheFirstPlanWithinItsCaps)
{
    const double none = std::numeric_limits<double>::infinity();
    EXPECT_DOUBLE_EQ(confplan::improvement_seconds(4, none), 2);
    EXPECT_DOUBLE_EQ(confplan::improvement_seconds(4, 4), 1);
    EXPECT_DOUBLE_EQ(confplan::improvement_seconds(100, none), confplan::IMPROVE_MOST_SECONDS);
    EXPECT_DOUBLE_EQ(confplan::improvement_seconds(4, -1), 0);
}

// A plan more than 3 times a lower bound gets at least
// IMPROVE_EXTENDED_SECONDS, within the quarter of what is left; no bound, a
// plan within 3 times it, or a longer phase anyway leave the phase as it is.
TEST(Improvement, IsExtendedWhileThePlanIsFarAboveALowerBound)
{
    const double none = std::numeric_limits<double>::infinity();
    const double extended = confplan::IMPROVE_EXTENDED_SECONDS;
    const struct {
        double found_after, remaining;
        std::size_t length, lower_bound;
        double seconds;
        bool extended;
    } cases[] = {
        {0.01, 20, 200, 44, extended, true},
        {0.01, none, 200, 44, extended, true},
        {0.01, 4, 200, 44, 1, true},                  // a quarter of what is left
        {0.01, 20, 132, 44, 0.005, false},            // 3 times the bound is not far above it
        {0.01, 20, 133, 44, extended, true},
        {0.01, 20, 200, 0, 0.005, false},             // no bound
        {3 * extended, none, 200, 44, 1.5 * extended, false},  // longer without the bound
        {0.01, 0, 200, 44, 0, false},                 // nothing left
    };
    for (const auto& c : cases) {
        const confplan::PhaseLength phase =
            confplan::improvement_phase(c.found_after, c.remaining, c.length, c.lower_bound);
        EXPECT_DOUBLE_EQ(phase.seconds, c.seconds) << c.length << " over " << c.lower_bound << ", " << c.remaining;
        EXPECT_EQ(phase.extended, c.extended) << c.length << " over " << c.lower_bound << ", " << c.remaining;
    }
}

}  // namespace
