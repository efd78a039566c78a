/*
 * Checks walk(), which goes through a formula tree and reports to a visitor: literal() at a leaf,
 * left_done() between the operands and right_done() after the right one. The visitor steers it,
 * since a false return or STOP ends the walk and makes it return false, while SKIP_RIGHT passes
 * over the right operand. One test compares the exact order of calls, the other walks very deep
 * trees.
 */
#include "dnfplan/language/node.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace dnf::test {
namespace {

// Records the walk's calls as text and answers left_done from a script.
struct Recorder {
    std::string calls;
    AfterLeft after_left_of_or = AfterLeft::VISIT_RIGHT;
    std::string stop_at;  // a literal that stops the walk

    bool literal(const Node& node)
    {
        // The label is recorded before the stop is decided, so a stopping literal still shows, as
        // b does in "a<|b".
        calls += node.label;
        return node.label != stop_at;
    }
    AfterLeft left_done(const Node& op)
    {
        calls += "<" + op.label;
        // The scripted answer applies to "|" alone; "&" goes on to its right side, so c is visited
        // even after b was skipped.
        return op.is_or() ? after_left_of_or : AfterLeft::VISIT_RIGHT;
    }
    bool right_done(const Node& op)
    {
        calls += op.label + ">";
        return true;
    }
};

TEST(Walk, OperandsFirstLeftBeforeRightAndAsTheVisitorDecides)
{
    // (a | b) & c
    const Node na{"a"}, nb{"b"}, nc{"c"};
    const Node either{"|", &na, &nb};
    const Node root{"&", &either, &nc};
    struct Case {
        AfterLeft after_left_of_or;
        const char* stop_at;
        bool finished;
        const char* calls;
    };
    // SKIP_RIGHT leaves out right_done too: after "a<|" comes neither b nor "|>", but "<&" of the
    // parent.
    const Case cases[] = {
        {AfterLeft::VISIT_RIGHT, "", true, "a<|b|><&c&>"},
        {AfterLeft::SKIP_RIGHT, "", true, "a<|<&c&>"},
        {AfterLeft::STOP, "", false, "a<|"},
        {AfterLeft::VISIT_RIGHT, "b", false, "a<|b"},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        recorder.after_left_of_or = c.after_left_of_or;
        recorder.stop_at = c.stop_at;
        EXPECT_EQ(walk(&root, recorder), c.finished) << c.calls;
        EXPECT_EQ(recorder.calls, c.calls);
    }
}

TEST(Walk, ChainsAMillionDeepNeedNoCallStack)
{
    // Left-deep and right-deep chains, as long "," and "|" chains give.
    constexpr int depth = 1000000;
    // Nodes point at their operands, and a deque keeps its elements in place as it grows at the
    // end; a vector would move them and leave the pointers dangling.
    std::deque<Node> pool;
    const Node* left_deep = &pool.emplace_back(Node{"x"});
    const Node* right_deep = &pool.emplace_back(Node{"x"});
    // Each round adds one operator and one leaf to both chains, hence depth operators and depth +
    // 1 literals in each.
    for (int i = 0; i < depth; ++i) {
        const Node* leaf = &pool.emplace_back(Node{"x"});
        left_deep = &pool.emplace_back(Node{"&", left_deep, leaf});
        right_deep = &pool.emplace_back(Node{"|", leaf, right_deep});
    }
    for (const Node* root : {left_deep, right_deep}) {
        struct Counter {
            long literals = 0;
            long operators = 0;
            bool literal(const Node&) { return ++literals > 0; }
            AfterLeft left_done(const Node&) { return AfterLeft::VISIT_RIGHT; }
            bool right_done(const Node&) { return ++operators > 0; }
        } counter;
        EXPECT_TRUE(walk(root, counter));
        EXPECT_EQ(counter.literals, depth + 1);
        EXPECT_EQ(counter.operators, depth);
    }
}

}  // namespace
}  // namespace dnf::test
