#include "dnfplan/check/sat_check.h"
#include "dnfplan/language/initial_statements.h"

#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dnf::test {
namespace {

// Three unknown switches; finish needs all of them on, and the goal needs finish.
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

// One effect's condition reads two independent unknowns (a and b), which
// knowledge per case cannot follow; `other` covers the cases `both` misses.
const char* const TWO_UNKNOWNS =
    "fluent a, b, g;\n"
    "both causes g if a, b;\n"
    "other causes g if -a;\n"
    "other causes g if -b;\n"
    "initially a | -a;\n"
    "initially b | -b;\n"
    "initially -g;\n"
    "goal g;\n";

// Statements that share fluents (a with b, b with c), fluents the plan never
// reads (z, w), and a first step that fails from fewer states than a later one.
const char* const SHARED =
    "fluent a, b, c, z, w, g;\n"
    "first causes g if c;\n"
    "second causes g;\n"
    "executable first if -a, -b;\n"
    "executable second if b;\n"
    "initially a, b | -a, -b;\n"
    "initially b, c | -b, -c;\n"
    "initially z | w;\n"
    "initially -g;\n"
    "goal g;\n";

// Two effects of one step may set g both ways; the later one decides, as in
// the check by parts.
const char* const CONFLICT =
    "fluent a, g;\n"
    "set causes -g if a;\n"
    "set causes g;\n"
    "unset causes g;\n"
    "unset causes -g if a;\n"
    "initially a | -a;\n"
    "initially -g;\n"
    "goal g;\n";

struct Case {
    const char* name;
    const char* domain;
    std::vector<std::string> plan;
    std::size_t executed;  // the verdict
    bool goal;
};

std::vector<const Action*> actions_of(const Fixture& fx, const std::vector<std::string>& names)
{
    std::vector<const Action*> plan;
    for (const std::string& name : names) {
        plan.push_back(fx.domain.find_action(name));
        EXPECT_NE(plan.back(), nullptr) << name;
    }
    return plan;
}

// Whether the complete state satisfies a term of every statement.
bool is_initial_state(const Fixture& fx, const SatCheck::CompleteState& s)
{
    std::vector<StatementTerms> statements;
    initial_statements(fx.domain, fx.reader.get_init(), 1u << 16, statements);
    return std::all_of(statements.begin(), statements.end(), [&](const StatementTerms& terms) {
        return std::any_of(terms.begin(), terms.end(), [&](const LiteralList& term) {
            return std::all_of(term.begin(), term.end(), [&](Literal l) { return s[l / 2] == ((l & 1u) ? 0 : 1); });
        });
    });
}

TEST(SatCheck, VerdictAndCounterexampleOnEachKindOfPlan)
{
    const std::vector<Case> cases = {
        {"valid", SWITCHES, {"push(s1)", "push(s2)", "push(s3)", "finish"}, 4, true},
        {"fails at a precondition", SWITCHES, {"push(s1)", "push(s3)", "finish", "push(s2)"}, 2, false},
        {"fails at the goal", SWITCHES, {"push(s1)", "push(s2)", "push(s3)"}, 3, false},
        {"the empty plan fails at the goal", SWITCHES, {}, 0, false},
        {"two unknowns in one condition, valid", TWO_UNKNOWNS, {"both", "other"}, 2, true},
        {"two unknowns in one condition, order matters not", TWO_UNKNOWNS, {"other", "both"}, 2, true},
        {"two unknowns in one condition, fails", TWO_UNKNOWNS, {"both"}, 1, false},
        // Each of the two initial states fails, one at each step.
        {"first failing step over all states", SHARED, {"first", "second"}, 0, false},
        {"first failing step over all states, reversed", SHARED, {"second", "first"}, 0, false},
        {"the later of two conflicting effects decides", CONFLICT, {"set"}, 1, true},
        {"the later of two conflicting effects decides, failing", CONFLICT, {"unset"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx(c.domain);
        SatCheck check(fx.domain, fx.reader.get_init());
        const std::vector<const Action*> plan = actions_of(fx, c.plan);
        SatCheck::CompleteState counterexample;
        const SatCheck::Verdict verdict = check.check(plan, &counterexample);
        EXPECT_EQ(verdict.executed, c.executed);
        EXPECT_EQ(verdict.goal, c.goal);
        if (c.goal) {
            EXPECT_TRUE(counterexample.empty());
            continue;
        }
        // The counterexample is an initial state from which the plan fails
        // exactly where the verdict says.
        ASSERT_EQ(counterexample.size(), fx.domain.get_literal_count() / 2);
        EXPECT_TRUE(is_initial_state(fx, counterexample));
        const SatCheck::Verdict replay = SatCheck::run(fx.domain, plan, counterexample);
        EXPECT_EQ(replay.executed, c.executed);
        EXPECT_FALSE(replay.goal);
    }
}

TEST(SatCheck, OneSolverChecksPlansInTurn)
{
    // Clauses of a plan checked earlier must not constrain the next one.
    Fixture fx(SWITCHES);
    SatCheck check(fx.domain, fx.reader.get_init());
    const std::vector<std::vector<std::string>> plans = {
        {"push(s1)", "finish"}, {"push(s1)", "push(s2)", "push(s3)", "finish"}, {"finish"}, {"push(s3)"}};
    const std::vector<std::size_t> executed = {1, 4, 0, 1};
    for (std::size_t k = 0; k < plans.size(); ++k) {
        SatCheck::CompleteState counterexample;
        const SatCheck::Verdict verdict = check.check(actions_of(fx, plans[k]), &counterexample);
        EXPECT_EQ(verdict.executed, executed[k]) << k;
        EXPECT_EQ(verdict.goal, k == 1) << k;
        if (k != 1) {
            EXPECT_TRUE(is_initial_state(fx, counterexample)) << k;
        }
    }
}

TEST(SatCheck, InitialStateIsAModelAndAnInconsistentFormulaEndsTheRun)
{
    Fixture fx(SHARED);
    SatCheck check(fx.domain, fx.reader.get_init());
    SatCheck::CompleteState state;
    check.initial_state(state);
    EXPECT_TRUE(is_initial_state(fx, state));

    const Outcome out = run_isolated([] {
        Fixture bad("fluent a, b;\nx causes a;\ninitially a | b;\ninitially -a;\ninitially -b;\ngoal a;\n");
        SatCheck never(bad.domain, bad.reader.get_init());
    });
    EXPECT_EQ(out.status, 1);
}

}  // namespace
}  // namespace dnf::test
