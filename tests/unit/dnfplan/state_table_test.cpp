/*
 * Checks that both tables keep one object per distinct content, and which objects they free:
 * StateTable hands back the stored state for an equal one, while CStateTable returns null for a
 * duplicate.
 */
#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

#include <memory>

namespace dnf::test {
namespace {

TEST(StateTable, InternsOneStatePerLiteralSet)
{
    Fixture fx("fluent a, b;\ninitially a;\n");
    StateTable table;
    State* first = table.intern(new State(&fx.domain, fx.term({"a"})));
    EXPECT_TRUE(first->is_allocated());
    // An equal temporary is freed in favour of the stored state.
    EXPECT_EQ(table.intern(new State(&fx.domain, fx.term({"a"}))), first);
    // Interning the stored state itself must not free it as an equal temporary, or the table would
    // keep a dangling pointer.
    EXPECT_EQ(table.intern(first), first);
    State* second = table.intern(new State(&fx.domain, fx.term({"a", "-b"})));
    EXPECT_NE(second, first);
    EXPECT_EQ(table.size(), 2u);
}

TEST(CStateTable, RecognisesEqualMemberSequencesAndKeepsTheRoot)
{
    Fixture fx("fluent a, b;\ninitially a;\n");
    State* x = fx.state({"a"});
    State* y = fx.state({"b"});
    auto belief = [&](std::initializer_list<State*> members) {
        auto cs = std::make_unique<CState>();
        for (State* s : members)
            cs->insert(s);
        return cs;
    };
    // Lives on the stack and outlasts the table, which therefore must not delete it.
    CState root;
    root.insert(x);
    {
        CStateTable table;
        table.add_root(&root);
        EXPECT_EQ(table.add(belief({x})), nullptr);  // equal to the root
        // Members are ordered by creation, so {y, x} and {x, y} are the same sequence.
        std::unique_ptr<CState> both = belief({y, x});
        CState* kept = both.get();
        EXPECT_EQ(table.add(std::move(both)), kept);
        EXPECT_EQ(table.add(belief({x, y})), nullptr);
        EXPECT_NE(table.add(belief({y})), nullptr);
        EXPECT_EQ(table.size(), 3u);
    }
    // The table freed what it took, and left the root alone.
    EXPECT_EQ(root.size(), 1u);
}

}  // namespace
}  // namespace dnf::test
