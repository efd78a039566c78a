// The operations of the formula record: negation in place, deep copy and
// moving negations inward.
#include <gtest/gtest.h>

#include <vector>

#include "pddl_text.h"

namespace {

Formula* goal_of(const std::string& goal)
{
    return parse_text(pddl_file("", "(:init (and)) (:goal " + goal + ")")).m_goal_formula;
}

// The text defines a single action, so front() is the one whose effect is wanted.
Formula* effect_of(const std::string& effect)
{
    return parse_text(pddl_file("(:action a :effect " + effect + ")")).m_domain.m_action_defs.front().m_effect;
}

}  // namespace

// In the printed trees "_" is an absent child and "!" a negated atom; a list of operands is a
// chain leaning left, so (and (p) (q)) is and(and(_,p),q). Negation swaps and with or, and forall
// with exists, down to the atoms. An implication is stored as or(!p,q), hence its negation
// and(p,!q). A oneof and a when keep their form.
TEST(Formula, NegationInPlace)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(and (p) (not (q)))", "or(or(_,!p),q)"},
        {"(or (p) (q))", "and(and(_,!p),!q)"},
        {"(forall (?x) (p ?x))", "exists[?x](!p(?x),_)"},
        {"(exists (?x) (or (p ?x)))", "forall[?x](and(_,!p(?x)),_)"},
        {"(not (and (p) (q)))", "and(and(_,p),q)"},
        {"(imply (p) (q))", "and(p,!q)"},
        {"(oneof (p) (q))", "oneof(or(or(_,p),q),_)"},
        {"(not (p))", "p"},
    };
    for (const auto& [text, expected] : cases) {
        Formula* f = goal_of(text);
        f->negation();
        EXPECT_EQ(tree(f), expected) << text;
    }

    Formula* when = effect_of("(when (p) (q))");
    when->negation();
    EXPECT_EQ(tree(when), "when(p,q)");

    // A negation without an operand has nothing to take over, so the node must stay as it is.
    Formula empty_not(OP_NOT, TermList(), nullptr, nullptr);
    empty_not.negation();
    EXPECT_EQ(empty_not.m_type, OP_NOT);
}

// The caller holds f, so f cannot be replaced by its operand; it takes over the operand's type and
// children instead. Afterwards both nodes point to the same children, and a change to that subtree
// shows through either.
TEST(Formula, NegatedDoubleNegationLeavesTheOperandNodeAlone)
{
    Formula* f = goal_of("(not (and (p) (q)))");
    Formula* operand = f->m_left;
    f->negation();
    EXPECT_EQ(tree(f), "and(and(_,p),q)");
    EXPECT_EQ(operand->m_type, OP_AND);
    EXPECT_EQ(f->m_left, operand->m_left);
}

// The walk negates the first negation it meets and does not go on below it. With three nested
// negations the outer one cancels the second and the third remains, giving not(and(and(_,p),q),_).
// One call therefore does not promise a tree free of negations over compound formulas.
TEST(Formula, NegationMoveinStopsAtTheFirstNegationOnEachPath)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(or (not (and (p) (q))) (r))", "or(or(_,or(or(_,!p),!q)),r)"},
        {"(not (forall (?x) (and (p ?x) (q))))", "exists[?x](or(or(_,!p(?x)),!q),_)"},
        {"(not (not (p)))", "p"},
        {"(not (not (not (and (p) (q)))))", "not(and(and(_,p),q),_)"},
        {"(and (forall (?x) (not (or (p ?x)))) (oneof (not (and (q)))))",
         "and(and(_,forall[?x](and(_,!p(?x)),_)),oneof(or(_,or(_,!q)),_))"},
        {"(imply (and (p) (q)) (r))", "or(or(or(_,!p),!q),r)"},
    };
    for (const auto& [text, expected] : cases) {
        Formula* f = goal_of(text);
        negation_movein(f);
        EXPECT_EQ(tree(f), expected) << text;
    }

    // The condition of a conditional effect is rewritten as well.
    Formula* effect = effect_of("(when (not (and (p) (q))) (r))");
    negation_movein(effect);
    EXPECT_EQ(tree(effect), "when(or(or(_,!p),!q),r)");
}

TEST(Formula, CopyIsDeepButSharesPredicateNames)
{
    Formula* from = goal_of("(and (p a) (forall (?x) (or (q ?x) (not (r ?x)))) (unknown (s)))");
    Formula to;
    copy_formula(from, &to);
    EXPECT_EQ(tree(&to), tree(from));

    // Walk both trees side by side: every node is new, every name string shared.
    std::vector<std::pair<const Formula*, const Formula*>> pending = {{from, &to}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        if (a == nullptr) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        // This has to be an assertion that ends the test, since b is dereferenced below.
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->m_pred, b->m_pred);
        pending.push_back({a->m_left, b->m_left});
        pending.push_back({a->m_right, b->m_right});
    }

    Formula* atom = goal_of("(p a)");
    Formula atom_copy;
    copy_formula(atom, &atom_copy);
    // Arguments belong to each copy, so renaming one must not reach the original.
    atom_copy.m_args.front().m_value = "b";
    EXPECT_EQ(atom->m_args.front().m_value, "a");
    EXPECT_EQ(atom_copy.m_pred, atom->m_pred);
}
