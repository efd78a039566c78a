// The command line after the input file: semantics, plan and completion options.
#include <gtest/gtest.h>

#include <vector>

#include "globals.h"
#include "planner.h"

namespace {

// Reads "approxplan domain.pddl" followed by words into planner.
void read_words(Planner& planner, std::vector<std::string> words)
{
    words.insert(words.begin(), {"approxplan", "domain.pddl"});
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    planner.read_options(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(Options, AcceptedCommandLines)
{
    struct Case {
        std::vector<std::string> words;
        Semantics semantics;
        Task task;
        RawPlan plan;
        bool complete;
    };
    const std::vector<Case> cases = {
        {{}, PC, SEARCH, {}, false},
        {{"-ph"}, PH, SEARCH, {}, false},
        {{"-c"}, PC, SEARCH, {}, true},
        {{"-e"}, PC, DOPLAN, {}, false},
        // While collecting, every word but -pc, -ph and -e is an action name.
        {{"-e", "a(1)", "-c", "-x", "--"}, PC, DOPLAN, {"a(1)", "-c", "-x", "--"}, false},
        {{"-c", "-e", "b", "-ph", "-c"}, PH, DOPLAN, {"b"}, true},
        {{"-pc", "-e", "x", "y"}, PC, DOPLAN, {"x", "y"}, false},
    };
    for (const Case& c : cases) {
        Planner planner(&reader, &timer);
        read_words(planner, c.words);
        EXPECT_EQ(planner.m_semantics, c.semantics);
        EXPECT_EQ(planner.m_task, c.task);
        EXPECT_EQ(planner.m_plan, c.plan);
        EXPECT_EQ(planner.m_complete_init, c.complete);
    }
}

TEST(OptionsDeathTest, RejectedCommandLinesPrintTheUsage)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-x"},
        {"-pc", "-ph"},
        {"-ph", "-ph"},
        {"-e", "a", "-e", "b"},
        {"-e", "a", "-pc", "b"},  // -pc ends the action list
        {"domain2.pddl"},
    };
    for (const auto& words : cases) {
        EXPECT_EXIT(
            {
                Planner planner(&reader, &timer);
                read_words(planner, words);
            },
            testing::ExitedWithCode(1), "")
            << words.front();
    }
}
