/*
 * Feeds small domain texts through parse_text into a Reader and compares what its getters return:
 * goal clauses, the initial formula, name sets and laws. Rejected texts end the process, so those
 * cases run under run_isolated and are judged by exit status and captured output. The formula tree
 * is compared as a string built by walk and a callback object.
 */
#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

namespace dnf::test {
namespace {

// The tree as text: "(LEFT & RIGHT)", "(LEFT | RIGHT)" or the literal.
std::string describe(const Node* root)
{
    // The vector is a stack of finished subtrees: a literal adds an entry and an operator turns
    // its two operands into one, so one text is left at the end. For a & (b | c) it holds a, b, c,
    // then a, (b | c), then the whole formula.
    struct Describer {
        std::vector<std::string> texts;
        bool literal(const Node& node)
        {
            texts.push_back(node.label);
            return true;
        }
        AfterLeft left_done(const Node&) { return AfterLeft::VISIT_RIGHT; }
        bool right_done(const Node& op)
        {
            // The right operand was finished last, so it lies on top; it is moved out before
            // pop_back destroys it.
            std::string right = std::move(texts.back());
            texts.pop_back();
            texts.back() = "(" + texts.back() + " " + op.label + " " + right + ")";
            return true;
        }
    } describer;
    walk(root, describer);
    return describer.texts.back();
}

// Declarations alone are a syntax error and no initially may follow a goal, so the appended goals
// need this one before them.
const std::string DECLS = "fluent a, b, c;\ninitially a;\n";

TEST(Reader, GoalClausesInConjunctiveNormalForm)
{
    struct Case {
        const char* goal;
        StringList2 clauses;
    };
    // The comma binds tighter than the bar: a | b, c means a | (b, c) and distributes to {a, b}
    // and {a, c}. Goal statements are joined by conjunction, a clause holding a literal and its
    // complement vanishes, and b | a merges with the earlier a | b.
    const Case cases[] = {
        {"goal a, b;", {{"a"}, {"b"}}},
        {"goal a | b;", {{"a", "b"}}},
        {"goal (a, b) | c;", {{"a", "c"}, {"b", "c"}}},
        {"goal a | -a;", {}},
        {"goal -a | a;", {}},
        // Only the pair of a clause and its complement's clause is dropped.
        {"goal (a, -b) | (b, c);", {{"-b", "c"}, {"a", "b"}, {"a", "c"}}},
        {"goal a | b, c;", {{"a", "b"}, {"a", "c"}}},
        {"goal (a | -b), (b | -a) | c;", {{"-b", "a", "c"}, {"-a", "b", "c"}}},
        {"goal (a | -b), ((b | -a) | c);", {{"-b", "a"}, {"-a", "b", "c"}}},
        {"goal a | b; goal c; goal b | a;", {{"a", "b"}, {"c"}}},
    };
    for (const Case& c : cases) {
        Reader r;
        parse_text(r, DECLS + c.goal);
        EXPECT_EQ(*r.get_gd(), c.clauses) << c.goal;
    }
}

TEST(Reader, InitialFormulaTree)
{
    struct Case {
        const char* text;
        const char* tree;
    };
    // Successive statements are joined by & from the left. Unlike goal clauses, repeated parts are
    // kept, as the second a of the fourth case shows.
    const Case cases[] = {
        {"initially a; initially b | c;", "(a & (b | c))"},
        {"initially a, b | c;", "((a & b) | c)"},
        {"initially a | b, c;", "(a | (b & c))"},
        {"initially a, (b | -c), a;", "((a & (b | -c)) & a)"},
        {"initially a; initially b; initially c;", "((a & b) & c)"},
    };
    for (const Case& c : cases) {
        Reader r;
        parse_text(r, std::string("fluent a, b, c;\n") + c.text);
        EXPECT_EQ(describe(r.get_init()), c.tree) << c.text;
    }
}

TEST(Reader, NamesAreCompactAndFluentSetsSortedAndMerged)
{
    Reader r;
    parse_text(r,
               "fluent on ( b1 , 2 ), z;\nfluent b, a; fluent a, f(x);\n"
               "action move(1, table), noop; action noop;\n"
               "move ( 1 , table ) causes z;\n"
               "initially -on(b1,2);\n");
    // The three fluent statements give one sorted list in which a, declared twice, appears once
    // and names have lost their inner blanks.
    EXPECT_EQ(*r.get_fluents(), (StringList{"a", "b", "f(x)", "on(b1,2)", "z"}));
    EXPECT_EQ(r.get_propositions()->front().act_name, "move(1,table)");
    EXPECT_EQ(r.get_init()->label, "-on(b1,2)");
}

TEST(Reader, LawsInFileOrder)
{
    Reader r;
    parse_text(r,
               "fluent p, q;\n"
               "go(1) causes p, -q if q;\n"
               "-p if q, p;\n"
               "executable go(1) if -p;\n"
               "impossible stop;\n"
               "q;\n"
               "initially p;\n");
    const PropositionList& laws = *r.get_propositions();
    // The fluent and initially statements add no law. A shorter list must stop the test here,
    // before the iterator runs past its end.
    ASSERT_EQ(laws.size(), 5u);
    auto it = laws.begin();
    EXPECT_EQ(it->n_type, common::DYNAMIC);
    EXPECT_EQ(it->act_name, "go(1)");
    EXPECT_EQ(it->effect, (StringList{"-q", "p"}));
    EXPECT_EQ(it->precond, (StringList{"q"}));
    ++it;
    EXPECT_EQ(it->n_type, common::STATIC);
    EXPECT_EQ(it->act_name, "");
    EXPECT_EQ(it->effect, (StringList{"-p"}));
    EXPECT_EQ(it->precond, (StringList{"p", "q"}));
    ++it;
    EXPECT_EQ(it->n_type, common::EXECUTABILITY);
    EXPECT_EQ(it->precond, (StringList{"-p"}));
    EXPECT_TRUE(it->effect.empty());
    ++it;
    EXPECT_EQ(it->n_type, common::IMPOSSIBILITY);
    EXPECT_EQ(it->act_name, "stop");
    EXPECT_TRUE(it->precond.empty());
    ++it;
    EXPECT_EQ(it->n_type, common::STATIC);
    EXPECT_TRUE(it->precond.empty());
}

TEST(Reader, AcceptedOddities)
{
    // Keywords match only as whole lower-case words, so fluents, if2, Goal and initiallyx are
    // ordinary names.
    const char* texts[] = {
        "",
        "  % only a comment\n\t\n%",
        "fluent a;\ninitially a;\n% comment on the last line, no newline",
        "fluent fluents, if2, Goal, initiallyx;\ninitially fluents, if2 | Goal, initiallyx;",
    };
    for (const char* text : texts) {
        const Outcome o = run_isolated([&] {
            Reader r;
            parse_text(r, text);
        });
        EXPECT_EQ(o.status, 0) << text << o.err;
        EXPECT_EQ(o.err, "") << text;
    }
    // Without any statement the initial formula is still a node, a literal with an empty label,
    // and not null.
    Reader r;
    parse_text(r, texts[1]);
    EXPECT_TRUE(r.get_fluents()->empty());
    EXPECT_TRUE(r.get_propositions()->empty());
    EXPECT_EQ(r.get_init()->label, "");
    EXPECT_FALSE(r.get_init()->is_operator());
}

TEST(Reader, ErrorsNameTokenAndLine)
{
    struct Case {
        std::string text;
        std::string err;
    };
    const Case cases[] = {
        {"fluent a;\ninitially a;\nfoo causes a;\n", "ERROR: syntax error at symbol \"foo\" on line 3\n"},
        {"fluent goal;", "ERROR: syntax error at symbol \"goal\" on line 1\n"},
        {"fluent goals;\naction if;", "ERROR: syntax error at symbol \"if\" on line 2\n"},
        {"fluent a;\r\ninitially a;\r\n", "SCANNER ERROR:  at symbol \"\r\" on line 1\n"},
        {"fluent a;\n\ninitially _a;", "SCANNER ERROR:  at symbol \"_\" on line 3\n"},
        {"fluent a;\ninitially \xc3\xa9;", "SCANNER ERROR:  at symbol \"\xc3\" on line 2\n"},
        {"fluent a;\n", "ERROR: syntax error at symbol \"\" on line 2\n"},
        {"fluent a;\nstop causes a;\n", "ERROR: syntax error at symbol \"\" on line 3\n"},
        {"action x;\nfluent a;", "ERROR: syntax error at symbol \"fluent\" on line 2\n"},
        {"fluent -f;", "ERROR: syntax error at symbol \"-\" on line 1\n"},
        {"fluent f();", "ERROR: syntax error at symbol \")\" on line 1\n"},
        {"fluent a;\ninitially a;\ngoal a;\ninitially a;", "ERROR: syntax error at symbol \"initially\" on line 4\n"},
        {"fluent a;\ninitially 1;", "ERROR: syntax error at symbol \"1\" on line 2\n"},
        {"fluent a;\ninitially --a;", "ERROR: syntax error at symbol \"-\" on line 2\n"},
        {"fluent 1f;", "ERROR: syntax error at symbol \"1\" on line 1\n"},
        {"fluent a;\ninitially " + std::string(12000, '(') + "a" + std::string(12000, ')') + ";",
         "ERROR: memory exhausted at symbol \"(\" on line 2\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run_isolated([&] {
            Reader r;
            parse_text(r, c.text);
        });
        EXPECT_EQ(o.status, 1) << c.text;
        EXPECT_EQ(o.err, c.err) << c.text;
        EXPECT_EQ(o.out, "") << c.text;
    }
}

TEST(Reader, DeepNestingWithinTheStackLimit)
{
    Reader r;
    parse_text(r, "fluent a;\ninitially " + std::string(4000, '(') + "a" + std::string(4000, ')') + ";");
    // Parentheses leave no nodes of their own, so the root is the literal itself.
    EXPECT_EQ(r.get_init()->label, "a");
}

}  // namespace
}  // namespace dnf::test
