// The alternation open list: order by key then by push, turns between the
// lists, boosts, and the tie rule; and the eager search over a small graph,
// which expands a node queued on both lists once.
#include "search/greedy_search.h"
#include "search/open_list.h"
#include "tests/unit/search/graph_space.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a script: push name with key (on the preferred list too when
// preferred), or boost ('!'), or pop everything that is left ('*').
struct Op {
    char kind;  // 'p' push, '!' boost, '*' pop all
    int key = 0;
    char name = 0;
    bool preferred = false;
};

// What pops gave: the name, then "p" from a preferred list or "r".
std::string run(const std::vector<Op>& script, bool preferred_first)
{
    search::AlternationOpenList<int, char> open(preferred_first);
    std::string out;
    for (const Op& op : script) {
        if (op.kind == 'p')
            open.push(op.key, op.name, op.preferred);
        else if (op.kind == '!')
            open.boost();
        char name = 0;
        bool preferred = false;
        while (op.kind == '*' && open.pop(name, preferred))
            out += std::string(1, name) + (preferred ? "p " : "r ");
    }
    return out;
}

TEST(AlternationOpenList, OrderTurnsAndBoost)
{
    struct Case {
        const char* what;
        bool preferred_first;
        std::vector<Op> script;
        std::string pops;
    };
    const Case cases[] = {
        {"regular only: by key, then by push", true,
         {{'p', 5, 'a'}, {'p', 3, 'b'}, {'p', 3, 'c'}, {'p', 7, 'd'}, {'*'}},
         "br cr ar dr "},
        // Lists: regular b1 c2 a5, preferred c2 a5. Turns alternate; the
        // preferred list wins ties, and an entry on both comes out twice.
        {"alternation, preferred first", true,
         {{'p', 5, 'a', true}, {'p', 1, 'b'}, {'p', 2, 'c', true}, {'*'}},
         "cp br ap cr ar "},
        {"alternation, regular first", false,
         {{'p', 5, 'a', true}, {'p', 1, 'b'}, {'p', 2, 'c', true}, {'*'}},
         "br cp cr ap ar "},
        // A boost gives the preferred list 1000 turns in hand: it runs dry first.
        {"boost", false,
         {{'p', 1, 'a'}, {'p', 2, 'b', true}, {'p', 3, 'c', true}, {'!'}, {'*'}},
         "bp cp ar br cr "},
        // Taken turns count: after two regular pops, the preferred list has two to catch up.
        {"turns are counted across pushes", true,
         {{'p', 1, 'a'}, {'p', 2, 'b'}, {'*'}, {'p', 3, 'c', true}, {'p', 4, 'd', true}, {'p', 0, 'e'}, {'*'}},
         "ar br cp dp er cr dr "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.script, c.preferred_first), c.pops) << c.what;
}

TEST(AlternationOpenList, TwoValuesKeepTheirOwnOrder)
{
    search::AlternationOpenList<int, char, 2> open(false);
    open.push({1, 9}, 'a', false);
    open.push({9, 1}, 'b', false);
    std::string out;
    char name = 0;
    bool preferred = false;
    while (open.pop(name, preferred))
        out += name;
    // Value 0's list, then value 1's, then each one's second.
    EXPECT_EQ(out, "abba");
}

// A graph of nodes 0..4 with 0 initial: 0 -> 1 (helpful), 0 -> 2,
// 1 -> 2 (helpful), 2 -> 3, 3 -> 4; node n has value 5 - n.
struct Graph : search_test::GraphSpace {
    Graph() : GraphSpace({{0, 1, true}, {0, 2, false}, {1, 2, true}, {2, 3, false}, {3, 4, false}}, 5, 4) {}
    std::string expanded;

    // The evaluator.
    using Value = int;
    using Key = int;
    int evaluate(int node) { return ++evaluated, 5 - node; }
    bool dead_end(int) const { return false; }
    int key(int, int value) const { return value; }
    void find_helpful(int node) { expanded += static_cast<char>('0' + node); }
    bool is_helpful(std::size_t a) const { return edges[a].helpful; }
    void improved(int, int) {}
    long evaluations() const { return evaluated; }
    long evaluated = 0;
};

TEST(GreedyEager, ExpandsEachNodeOnce)
{
    // 0 goes on both lists and comes from the preferred one; its successors
    // improve twice, so the preferred list gets 1 at once, then 2 and 3 come
    // from the regular list.
    Graph g;
    search::Result r = search::greedy_eager(g, g, {});
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.plan, (std::vector<std::size_t>{1, 3, 4}));
    EXPECT_EQ(g.expanded, "0123");
    EXPECT_EQ(r.expansions, 4);
    EXPECT_EQ(r.preferred_expansions, 2);
    EXPECT_EQ(r.evaluations, 4);

    // Without a goal every entry is taken: 0 and 1, queued on both lists,
    // are expanded once each.
    Graph none;
    none.goal = -1;
    r = search::greedy_eager(none, none, {});
    EXPECT_FALSE(r.found);
    EXPECT_EQ(none.expanded, "01234");
    EXPECT_EQ(r.expansions, 5);
    EXPECT_EQ(r.evaluations, 5);
}

}  // namespace
