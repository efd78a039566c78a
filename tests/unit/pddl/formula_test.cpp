// The operations of the formula record: negation in place, deep copy,
// structural equality and moving negations inward; and the one traversal
// they share, on trees far deeper than a call stack would allow.
#include <gtest/gtest.h>

#include <vector>

#include "pddl/dnf.h"
#include "tests/unit/pddl/pddl_text.h"
#include "pddl/walk.h"

using namespace pddl;
using namespace pddl_test;

namespace {

// A parsed formula together with the reader that owns it.
struct Parsed {
    std::unique_ptr<Reader> reader;
    Formula* f;
};

// Returns the goal as the parser leaves it, before any grounding. Operand lists fold to the left
// from null, so (and (p) (q)) arrives as and(and(_,p),q).
Parsed goal_of(const std::string& goal)
{
    auto r = parse_text(pddl_file("", "(:init (and)) (:goal " + goal + ")"));
    // Read before r is moved from, because r is null afterwards. The move hands over the same
    // Reader object, so f stays valid as long as the Parsed lives.
    Formula* f = r->m_goal_formula;
    return {std::move(r), f};
}

Parsed effect_of(const std::string& effect)
{
    auto r = parse_text(pddl_file("(:action a :effect " + effect + ")"));
    Formula* f = r->m_domain.m_action_defs.front().m_effect;
    return {std::move(r), f};
}

}  // namespace

// Connectives and quantifiers swap with their duals and literals flip their sign, while the null
// that starts a left-folded chain stays null. An imply is parsed as or(not(p,_),q), which is why
// its negation is and(p,!q); a oneof comes out unchanged.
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
        Parsed g = goal_of(text);
        g.f->negation();
        EXPECT_EQ(tree(g.f), expected) << text;
    }

    // A when keeps both sides under negation, and a not without an operand stays a not.
    Parsed when = effect_of("(when (p) (q))");
    when.f->negation();
    EXPECT_EQ(tree(when.f), "when(p,q)");

    Formula empty_not(OP_NOT, TermList(), nullptr, nullptr);
    empty_not.negation();
    EXPECT_EQ(empty_not.m_type, OP_NOT);
}

// The root not takes over the operand's type and child pointers instead of editing the operand.
// Afterwards both nodes point at the same children, so a later in-place change below the root also
// shows through the old operand.
TEST(Formula, NegatedDoubleNegationLeavesTheOperandNodeAlone)
{
    Parsed g = goal_of("(not (and (p) (q)))");
    Formula* operand = g.f->m_left;
    g.f->negation();
    EXPECT_EQ(tree(g.f), "and(and(_,p),q)");
    EXPECT_EQ(operand->m_type, OP_AND);
    EXPECT_EQ(g.f->m_left, operand->m_left);
}

// In the triple negation the outer two cancel, and the not(and(..)) left over stays as it is, so a
// caller can't count on a result without not nodes. The last check shows that a negated condition
// under a when is reached, although negation() itself leaves a when alone.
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
        Parsed g = goal_of(text);
        negation_movein(g.f);
        EXPECT_EQ(tree(g.f), expected) << text;
    }

    Parsed effect = effect_of("(when (not (and (p) (q))) (r))");
    negation_movein(effect.f);
    EXPECT_EQ(tree(effect.f), "when(or(or(_,!p),!q),r)");
}

TEST(Formula, CopyIsDeepButSharesPredicateNames)
{
    Parsed from = goal_of("(and (p a) (forall (?x) (or (q ?x) (not (r ?x)))) (oneof (s) (t)))");
    FormulaPool pool;
    // The new nodes belong to pool, not to the source's reader, so pool has to outlive them.
    Formula* to = copy_formula(from.f, pool);
    EXPECT_EQ(tree(to), tree(from.f));
    EXPECT_TRUE(same_formula(to, from.f));

    // Walk both trees side by side: every node is new, every name string shared.
    std::vector<std::pair<const Formula*, const Formula*>> pending = {{from.f, to}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        if (a == nullptr) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->m_pred, b->m_pred);
        pending.push_back({a->m_left, b->m_left});
        pending.push_back({a->m_right, b->m_right});
    }

    // Arguments are held per node while the name is a shared pointer, so changing the copy's a to
    // b leaves the source untouched.
    Parsed atom = goal_of("(p a)");
    Formula* atom_copy = copy_formula(atom.f, pool);
    atom_copy->m_args.front().m_value = "b";
    EXPECT_EQ(atom.f->m_args.front().m_value, "a");
    EXPECT_EQ(atom_copy->m_pred, atom.f->m_pred);
    EXPECT_FALSE(same_formula(atom_copy, atom.f));
    EXPECT_EQ(copy_formula(nullptr, pool), nullptr);
}

// The two forall rows have equal bodies and differ only in the bound variable. Dropping (q)
// compares and(and(_,p(a)),q) with and(_,p(a)), which differ in shape.
TEST(Formula, SameFormulaComparesShapeKindsAndBindings)
{
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"(and (p a) (q))", "(and (p a) (q))", true},
        {"(and (p a) (q))", "(and (p b) (q))", false},
        {"(and (p a) (q))", "(and (p a) (not (q)))", false},
        {"(and (p a) (q))", "(or (p a) (q))", false},
        {"(and (p a) (q))", "(and (p a))", false},
        {"(forall (?x) (p ?x))", "(forall (?y) (p ?x))", false},
        {"(oneof (p) (q))", "(oneof (p) (q))", true},
    };
    for (const auto& [a, b, same] : cases)
        EXPECT_EQ(same_formula(goal_of(a).f, goal_of(b).f), same) << a << " / " << b;
    EXPECT_TRUE(same_formula(nullptr, nullptr));
    EXPECT_FALSE(same_formula(goal_of("(p)").f, nullptr));
}

TEST(Formula, GroundNames)
{
    // A negated atom or equality is one atom carrying a sign, not a not node around it, so five
    // atoms are collected. The sign counts in equality_holds: the negated a = b holds, the plain
    // one does not.
    Parsed g = goal_of("(and (At-Robby Room-1 ?x) (not (p)) (= a a) (not (= a b)) (= a b))");
    std::vector<const Formula*> atoms;
    walk(g.f, [&](const Formula* n) {
        if (n->m_type == OP_ATOM)
            atoms.push_back(n);
        return Step::DESCEND;
    });
    ASSERT_EQ(atoms.size(), 5u);
    EXPECT_EQ(literal_name(atoms[0]), "At-Robby_Room-1_?x");
    EXPECT_EQ(ground_name(*atoms[0]->m_pred, atoms[0]->m_args), "At-Robby_Room-1_?x");
    EXPECT_EQ(literal_name(atoms[1]), "-p");
    EXPECT_FALSE(is_equality(atoms[1]));
    EXPECT_TRUE(is_equality(atoms[2]) && equality_holds(atoms[2]));
    EXPECT_TRUE(equality_holds(atoms[3]));
    EXPECT_FALSE(equality_holds(atoms[4]));
}

TEST(FormulaWalk, OrderHooksAndStop)
{
    Parsed g = goal_of("(and (or (p) (q)) (not (r)))");
    std::string trace;
    // The second hook runs between the operands and the third after them. SKIP leaves out both for
    // that node, so the or adds a lone "<", while the atom r still gets "|" and ">". Null operands
    // are not entered.
    walk(
        g.f,
        [&](const Formula* n) {
            trace += n->m_type == OP_ATOM ? *n->m_pred : std::string("<");
            return n->m_type == OP_OR ? Step::SKIP : Step::DESCEND;
        },
        [&](const Formula*) { trace += "|"; }, [&](const Formula*) { trace += ">"; });
    // and(and(_, or(..)), !r): the or is passed over, the atom has no operands.
    EXPECT_EQ(trace, "<<|<>|r|>>");

    std::string entered;
    // Operands are entered left to right, so p comes first, q stops the walk and r is not reached;
    // the false result reports the early end.
    const bool finished = walk(g.f, [&](const Formula* n) {
        if (n->m_type == OP_ATOM)
            entered += *n->m_pred;
        return n->m_type == OP_ATOM && *n->m_pred == "q" ? Step::STOP : Step::DESCEND;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(entered, "pq");
}

TEST(FormulaWalk, TreesDeeperThanTheCallStack)
{
    // A million nested nodes alternating and/or/not over atoms: every
    // operation that walks a tree must keep its own stack.
    constexpr int DEPTH = 1000000;
    Reader reader;
    const std::string* p = reader.intern("p");
    FormulaPool& pool = reader.pool();
    Formula* f = pool.make();
    f->m_type = OP_ATOM;
    f->m_pred = p;
    for (int i = 0; i < DEPTH; ++i) {
        Formula* leaf = pool.make();
        leaf->m_type = OP_ATOM;
        leaf->m_pred = p;
        // The last round has i = 999999, a multiple of 3, so the root is an and, with the not from
        // 999998 and the or from 999997 below it. Another DEPTH can give another root and so
        // another expected DNF.
        const OperatorType op = i % 3 == 0 ? OP_AND : i % 3 == 1 ? OP_OR : OP_NOT;
        f = op == OP_NOT ? pool.make(OP_NOT, TermList(), f, nullptr) : pool.make(op, TermList(), leaf, f);
    }
    FormulaPool copies;
    // Copied and compared first, because negation_movein below rewrites f in place.
    Formula* copy = copy_formula(f, copies);
    EXPECT_TRUE(same_formula(f, copy));
    copy->negation();
    EXPECT_FALSE(same_formula(f, copy));
    // The root is and(p, not(or(p, ...))): every term holds both literals.
    negation_movein(f);
    EXPECT_EQ(text_of(convertf_to_dnf(f)), "{-p,p}");
}
