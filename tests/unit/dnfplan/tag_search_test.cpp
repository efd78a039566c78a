#include "dnfplan/tags/tag_heuristic.h"
#include "dnfplan/tags/tag_problem.h"
#include "dnfplan/tags/tag_search.h"

#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace dnf::test {
namespace {

// The tag compilation of a domain, with its heuristic and search.
struct Compiled {
    explicit Compiled(const std::string& text) : fx(text)
    {
        std::string why;
        EXPECT_TRUE(problem.build(fx.domain, fx.reader.get_init(), why)) << why;
    }
    // The initial state as words, after the merges the search makes.
    std::vector<Word> init() const
    {
        std::vector<Word> words((problem.fluent_count() + 63) / 64, 0);
        for (Fluent f : problem.init())
            words[f / 64] |= Word{1} << (f % 64);
        return words;
    }
    std::vector<std::string> names(const std::vector<std::size_t>& plan) const
    {
        std::vector<std::string> out;
        for (std::size_t a : plan)
            out.push_back((*fx.domain.get_actions())[a].get_name());
        return out;
    }
    std::vector<std::string> compiled_names(const std::vector<std::uint32_t>& actions) const
    {
        std::vector<std::size_t> plan;
        for (std::uint32_t a : actions)
            plan.push_back(problem.actions()[a].action);
        return names(plan);
    }

    Fixture fx;
    TagProblem problem;
};

// Three unknown switches, each set by its own push only when it is off: each
// push helps one case of one switch.
const char* const SWITCHES =
    "fluent on(s1), on(s2), on(s3), done;\n"
    "push(s1) causes on(s1) if -on(s1);\n"
    "push(s2) causes on(s2) if -on(s2);\n"
    "push(s3) causes on(s3) if -on(s3);\n"
    "finish causes done;\n"
    "executable finish if on(s1), on(s2), on(s3);\n"
    "initially on(s1) | -on(s1);\n"
    "initially on(s2) | -on(s2);\n"
    "initially on(s3) | -on(s3);\n"
    "initially -done;\n"
    "goal done;\n";

TEST(TagProblem, TagsAreTheTermsOfTheStatementsRelevantToALiteral)
{
    Compiled c(SWITCHES);
    EXPECT_EQ(c.problem.factor_count(), 3u);
    EXPECT_EQ(c.problem.tag_count(), 6u);
    // Tags for both literals of on(s1); none for done: no effect with a
    // condition on a switch concludes it ...
    EXPECT_EQ(c.problem.ranges(c.fx.lit("on(s1)")).size(), 1u);
    EXPECT_EQ(c.problem.ranges(c.fx.lit("-on(s1)")).size(), 1u);
    EXPECT_TRUE(c.problem.ranges(c.fx.lit("done")).empty());
    // ... and what is known at the start: -done, and on(s1) under its own tag.
    const std::vector<Word> init = c.init();
    EXPECT_TRUE(holds(init.data(), c.fx.lit("-done")));
    EXPECT_FALSE(holds(init.data(), c.fx.lit("on(s1)")));
    EXPECT_FALSE(holds(init.data(), c.fx.lit("-on(s1)")));
    const TagRange on = c.problem.ranges(c.fx.lit("on(s1)")).front();
    const TagRange off = c.problem.ranges(c.fx.lit("-on(s1)")).front();
    EXPECT_TRUE(holds(init.data(), on.first) != holds(init.data(), on.first + 1));
    EXPECT_TRUE(holds(init.data(), off.first) != holds(init.data(), off.first + 1));
}

TEST(TagProblem, ActionsCompileOncePerChoiceOfConditions)
{
    struct Row {
        const char* laws;
        std::size_t compiled;
    } rows[] = {
        {"executable a;\n", 1},
        {"executable a if p;\nexecutable a if q;\n", 2},          // either condition
        {"impossible a if p, q;\n", 2},                            // -p or -q known
        {"executable a if p;\nimpossible a if p, q;\n", 1},        // p with -p: never
        {"impossible a;\n", 0},                                    // an empty condition always holds
    };
    for (const Row& row : rows) {
        Compiled c(std::string("fluent p, q, g;\na causes g;\n") + row.laws + "initially -g;\ngoal g;\n");
        EXPECT_EQ(c.problem.actions().size(), row.compiled) << row.laws;
    }
}

TEST(TagHeuristic, CountsOneEffectPerCaseAndMarksApplicableActionsHelpful)
{
    Compiled c(SWITCHES);
    TagHeuristic h(c.problem);
    std::vector<std::uint32_t> helpful;
    const std::vector<Word> init = c.init();
    // One push per switch (the case where it is off), then finish; the
    // additive value is finish's cost: 1, plus 1 for each switch.
    const TagHeuristic::Values values = h.evaluate(init.data(), helpful);
    EXPECT_EQ(values.plan, 4);
    EXPECT_EQ(values.additive, 4);
    EXPECT_EQ(c.compiled_names(helpful), (std::vector<std::string>{"push(s1)", "push(s2)", "push(s3)"}));
}

// The max value is the estimate of the optimal search: it must never exceed
// the number of actions from a state to a goal, nor the relaxed plan's value.
// The distances are those of the states met breadth first (at most LIMIT of
// them): no shorter than the true ones, so the test holds also where the
// enumeration stops early.
TEST(TagHeuristic, MaxValueNeverExceedsTheActionsToTheGoal)
{
    auto example = [](const char* path) {
        std::ifstream in(std::string(SOURCE_ROOT) + "/" + path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string texts[] = {SWITCHES, example("examples/dnfplan/bomb.al"), example("examples/dnfplan/ring.al"),
                                 example("examples/dnfplan/blocks.al")};
    constexpr std::size_t LIMIT = 3000;
    constexpr std::size_t FAR = std::numeric_limits<std::size_t>::max();
    for (const std::string& text : texts) {
        Compiled c(text);
        TagHeuristic h(c.problem);
        TagSpace space(c.problem);
        std::vector<std::vector<TagSpace::Node>> predecessors(1);
        std::deque<TagSpace::Node> queue{space.initial().node};
        while (!queue.empty() && space.states() < LIMIT) {
            const TagSpace::Node node = queue.front();
            queue.pop_front();
            for (std::size_t a = 0; a < space.action_count(); ++a) {
                if (!space.applicable(node, a))
                    continue;
                const search::Step<TagSpace::Node> next = space.successor(node, a);
                if (next.is_new) {
                    predecessors.emplace_back();
                    queue.push_back(next.node);
                }
                predecessors[next.node].push_back(node);
            }
        }
        // Back from the goals, breadth first.
        queue.clear();
        std::vector<std::size_t> distance(space.states(), FAR);
        for (TagSpace::Node n = 0; n < space.states(); ++n) {
            if (space.is_goal(n)) {
                distance[n] = 0;
                queue.push_back(n);
            }
        }
        for (; !queue.empty(); queue.pop_front())
            for (TagSpace::Node p : predecessors[queue.front()])
                if (distance[p] == FAR) {
                    distance[p] = distance[queue.front()] + 1;
                    queue.push_back(p);
                }
        std::vector<std::uint32_t> helpful;
        std::size_t goal_reached = 0;
        for (TagSpace::Node n = 0; n < space.states(); ++n) {
            const TagHeuristic::Value max = h.max_value(space.state(n));
            if (distance[n] != FAR) {
                ++goal_reached;
                ASSERT_NE(max, TagHeuristic::DEAD_END) << "state " << n;
                EXPECT_LE(static_cast<std::size_t>(max), distance[n]) << "state " << n;
            }
            if (max != TagHeuristic::DEAD_END) {
                EXPECT_LE(max, h.evaluate(space.state(n), helpful).plan) << "state " << n;
            }
        }
        EXPECT_GT(goal_reached, 1u);  // the test has something to compare
    }
}

TEST(TagSearch, FindsConformantPlansAndNoUnsoundOnes)
{
    struct Row {
        const char* name;
        std::string text;
        bool found;
        std::vector<std::string> plan;
    } rows[] = {
        {"one push per switch", SWITCHES, true, {"push(s1)", "push(s2)", "push(s3)", "finish"}},
        // An effect whose condition may hold deletes what was known: after
        // "spill", dry is no longer known, so no plan reaches dry and g.
        {"a possible effect cancels knowledge",
         "fluent dry, g, y;\nspill causes g;\nspill causes -dry if y;\n"
         "initially dry;\ninitially y | -y;\ninitially -g;\ngoal g;\ngoal dry;\n",
         false,
         {}},
        // Each effect reads both unknown switches: conformant, but beyond tags
        // of one statement each.
        {"two statements at once",
         "fluent a, b, light;\npress causes light if a, b;\npress causes light if a, -b;\n"
         "press causes light if -a;\ninitially a | -a;\ninitially b | -b;\ninitially -light;\ngoal light;\n",
         false,
         {}},
        // The same, when one statement holds both: its terms are the tags.
        {"one statement for both",
         "fluent a, b, light;\npress causes light if a, b;\npress causes light if -a, -b;\n"
         "initially a, b | -a, -b;\ninitially -light;\ngoal light;\n",
         true,
         {"press"}},
    };
    for (const Row& row : rows) {
        Compiled c(row.text);
        TagHeuristic h(c.problem);
        TagSpace space(c.problem);
        TagEvaluator evaluator(space, h);
        const search::Result result = search::greedy_lazy(space, evaluator);
        EXPECT_EQ(result.found, row.found) << row.name;
        if (row.found) {
            EXPECT_EQ(c.names(result.plan), row.plan) << row.name;
        }
        // Once the space forgets what it met, a search meets it again: the
        // greedy search after a climb that stalls must not take the states
        // the climb met for expanded ones.
        const std::size_t recorded = space.states();
        space.forget();
        EXPECT_EQ(search::greedy_lazy(space, evaluator).plan, result.plan) << row.name;
        EXPECT_EQ(space.states(), 2 * recorded) << row.name;
        TagSpace climbing(c.problem);
        TagEvaluator climber(climbing, h);
        EXPECT_EQ(search_tag_space(climbing, climber, true, {}).found, row.found) << row.name;
    }
}

}  // namespace
}  // namespace dnf::test
