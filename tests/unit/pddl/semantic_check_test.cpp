// The semantic check's messages, one table row per kind of mistake, and the
// initial-state consistency it decides: what conflicts, and what does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pddl/pddl_text.h"
#include "pddl/semantic_check.h"

namespace {

// Shared by the first and the last table, which rely on its exact names. The constant lid can
// stand in a goal without being among the problem's objects, open takes a single box, and held
// takes no argument, so a row can use it as a goal that adds no message of its own. Because
// :quantified-preconditions is declared, the forall and exists goals draw no warning about a
// missing requirement.
const char* DOMAIN_TEXT =
    "(define (domain d) (:requirements :typing :negative-preconditions :quantified-preconditions)\n"
    "  (:types item box - object)\n"
    "  (:constants lid - item)\n"
    "  (:predicates (in ?i - item ?b - box) (open ?b - box) (held))\n"
    "  (:action put\n"
    "    :parameters (?i - item ?b - box)\n"
    "    :precondition (and (open ?b) (not (in lid ?b)))\n"
    "    :effect (in ?i ?b)))\n";

// The diagnostics of a domain and a problem, as text lines.
std::vector<std::string> check(const std::string& domain, const std::string& problem)
{
    // The names d.pddl and p.pddl given here are the prefixes of the expected messages, so
    // changing them breaks the tables. Both texts must be appended before find_definitions looks
    // for the domain and the problem and sets d and p. The EXPECT macros report a failure and go
    // on, so a text that cannot be read shows up here and again in the row's comparison.
    pddl::PddlText text;
    pddl::InputError error;
    EXPECT_TRUE(text.append_text("d.pddl", domain, error)) << error.message;
    EXPECT_TRUE(text.append_text("p.pddl", problem, error)) << error.message;
    std::size_t d = 0;
    std::size_t p = 0;
    EXPECT_TRUE(pddl::find_definitions(text, d, p));
    pddl::SemanticCheck semantic(text, d, p);
    semantic.run();
    std::vector<std::string> lines;
    // The lines keep the order in which the check gives its diagnostics, and the tests compare
    // whole vectors, so the right messages in another order fail too.
    for (const pddl::Diagnostic& diagnostic : semantic.diagnostics())
        lines.push_back(diagnostic.text());
    return lines;
}

std::string problem_with(const std::string& objects, const std::string& init, const std::string& goal)
{
    return "(define (problem p) (:domain d)\n(:objects " + objects + ")\n(:init " + init + ")\n(:goal " + goal +
           "))\n";
}

TEST(SemanticCheck, EachMistakeIsNamedAtItsPlaceInTheUsersTerms)
{
    struct Case {
        std::string objects, init, goal;
        std::vector<std::string> expected;
    };
    // Each row has at most one mistake and expects the complete list of messages, so a follow-up
    // message caused by the same mistake fails the row. Empty lists are the counterpart: valid
    // input must give no message at all. An undefined name is an error, while an argument of the
    // wrong type, an undeclared type and a repeated alternative are only warnings that say how the
    // text is read.
    const Case cases[] = {
        {"i1 - item b1 - box", "(open b1)", "(in i1 b1)", {}},
        {"i1 - item b1 - box", "(opn b1)", "(in i1 b1)",
         {"p.pddl:3:9: error: undefined predicate opn (did you mean open?)"}},
        {"i1 - item b1 - box", "(open b2)", "(in i1 b1)", {"p.pddl:3:14: error: undefined object b2"}},
        {"i1 - item b1 - box", "(open b1 b1)", "(in i1 b1)",
         {"p.pddl:3:9: error: predicate open takes 1 argument, not 2"}},
        {"i1 - item b1 - box", "(open i1)", "(in i1 b1)",
         {"p.pddl:3:14: warning: the first argument of open is i1, an item, where a box belongs; read as "
          "written, here and in every atom alike: the types in :predicates restrict nothing"}},
        {"i1 - item b1 - bx", "", "(held)",
         {"p.pddl:2:26: warning: type bx is not declared in :types (did you mean box?); read as a type under object"}},
        {"i1 - item b1 - box i1 - box", "", "(held)",
         {"p.pddl:2:30: error: object i1 is declared twice (first at p.pddl:2:11)"}},
        {"i1 - item b1 - box", "", "(forall (?b - box) (open ?x))",
         {"p.pddl:4:33: error: undeclared variable ?x"}},
        {"i1 - item b1 - box", "", "(exists (?b - box) (in lid ?b))", {}},
        {"i1 - item b1 - box", "(oneof (open b1) (open b1))", "(held)",
         {"p.pddl:3:25: warning: the oneof repeats the alternative (open b1); it is read once"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(DOMAIN_TEXT, problem_with(c.objects, c.init, c.goal)), c.expected) << c.init << c.goal;
}

// Habits that the field's planners accept: each a warning once per cause,
// however often the file repeats it, with the way it is read.
TEST(SemanticCheck, HabitsOfTheFieldAreWarnedOncePerCause)
{
    struct Case {
        std::string domain, problem;
        std::vector<std::string> expected;
    };
    const std::string typed = "(define (domain d) (:requirements :typing)\n (:types item box)";
    const std::string problem = "(define (problem p) (:domain d) (:objects i1 - item b1 - box)\n (:init)\n (:goal (held)))\n";
    const Case cases[] = {
        // A name only the problem declares, used twice by the domain; a name declared nowhere stays an error.
        {typed + " (:predicates (open ?b - box) (held))\n"
                 " (:action a :effect (and (open b1) (open b1) (open b7))))\n",
         problem,
         {"d.pddl:3:32: warning: b1 is not a constant of the domain, only an object of the problem; read as a constant "
          "of the domain for this problem",
          "d.pddl:3:52: error: undefined constant b7"}},
        // A type :types lacks, named twice: once.
        {typed + " (:predicates (held))\n (:action a :parameters (?t - tray ?u - tray) :effect (held)))\n",
         "(define (problem p) (:domain d) (:objects t1 - tray)\n (:init)\n (:goal (held)))\n",
         {"d.pddl:3:31: warning: type tray is not declared in :types; read as a type under object"}},
        // Arguments of another type: once per predicate, position and type.
        {typed + " (:predicates (open ?b - box) (held))\n (:action a :parameters (?i - item) :effect (open ?i)))\n",
         "(define (problem p) (:domain d) (:objects i1 - item b1 - box)\n (:init (open i1) (open b1))\n"
         " (:goal (open i1)))\n",
         {"d.pddl:3:51: warning: the first argument of open is ?i, an item, where a box belongs; read as written, here "
          "and in every atom alike: the types in :predicates restrict nothing"}},
        // Flags: an unknown one with its likely meaning, and each missing one at its first use.
        {"(define (domain d) (:requirements :strips :conditional-efects)\n (:predicates (p) (q))\n"
         " (:action a :parameters (?x) :precondition (or (p) (not (q)) (= ?x ?x))\n"
         "  :effect (and (when (p) (q)) (forall (?y) (when (= ?x ?y) (p))))))\n",
         "(define (problem p) (:domain d) (:objects o)\n (:init)\n (:goal (and (exists (?z) (p)) (forall (?z) (q)))))\n",
         {"d.pddl:1:43: warning: unknown requirement :conditional-efects (did you mean :conditional-effects?); it is "
          "ignored",
          "d.pddl:3:45: warning: (or ...) in a condition needs the requirement :disjunctive-preconditions, which the "
          "file does not declare; read as if declared",
          "d.pddl:3:53: warning: (not ...) in a condition needs the requirement :negative-preconditions, which the "
          "file does not declare; read as if declared",
          "d.pddl:3:63: warning: an equality needs the requirement :equality, which the file does not declare; read as "
          "if declared",
          "d.pddl:4:17: warning: (when ...) in an effect needs the requirement :conditional-effects, which the file does "
          "not declare; read as if declared",
          "p.pddl:3:15: warning: (exists ...) in a condition needs the requirement :existential-preconditions, which "
          "the file does not declare; read as if declared",
          "p.pddl:3:33: warning: (forall ...) in a condition needs the requirement :universal-preconditions, which the "
          "file does not declare; read as if declared"}},
        // :adl grants them all. Without flags, a negation in a condition needs :negative-preconditions;
        // one-of is no connective, but an undefined predicate, named with what it likely means.
        {"(define (domain d) (:requirements :adl)\n (:predicates (p) (q))\n"
         " (:action a :parameters (?x) :precondition (or (p) (not (q)) (= ?x ?x)) :effect (when (p) (q))))\n",
         "(define (problem p) (:domain d) (:objects o)\n (:init)\n (:goal (not (p))))\n", {}},
        {"(define (domain d) (:predicates (p) (q)) (:action a :precondition (not (q)) :effect (p)))\n",
         "(define (problem p) (:domain d)\n (:init (one-of (p) (q)))\n (:goal (p)))\n",
         {"d.pddl:1:68: warning: (not ...) in a condition needs the requirement :negative-preconditions, which the "
          "file does not declare; read as if declared",
          "p.pddl:2:10: error: undefined predicate one-of (did you mean oneof?)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.domain, c.problem), c.expected) << c.domain;
}

// A type read under object is a type: its objects are of it alone.
TEST(SemanticCheck, ATypeReadUnderObjectSelectsItsObjects)
{
    // Built by hand instead of through the helper, because the test asks the SemanticCheck object
    // itself after the run. ASSERT ends the test at once where a text or a definition is missing,
    // since d and p would then mean nothing to the later steps.
    pddl::PddlText text;
    pddl::InputError error;
    ASSERT_TRUE(text.append_text("d.pddl",
                                 "(define (domain d) (:requirements :typing) (:types box) (:predicates (held))"
                                 " (:action put :parameters (?t - tray ?b - box) :effect (held)))",
                                 error));
    ASSERT_TRUE(text.append_text("p.pddl", "(define (problem p) (:domain d) (:objects t1 - tray b1 - box)"
                                           " (:init) (:goal (held)))", error));
    std::size_t d = 0;
    std::size_t p = 0;
    ASSERT_TRUE(pddl::find_definitions(text, d, p));
    pddl::SemanticCheck check(text, d, p);
    check.run();
    // The undeclared tray is only a warning, so the error count stays at zero and the actions
    // below can be checked against the added type.
    EXPECT_EQ(check.error_count(), 0u);
    EXPECT_EQ(check.added_types(), std::vector<std::string>{"tray"});
    // An action is given as its name followed by its objects, and an empty answer means that it
    // fits. The messages count the objects without the name, so the first object is the element at
    // index 1.
    EXPECT_EQ(check.check_action({"put", "t1", "b1"}), "");
    // This tells a real type from a mere alias of object: if tray were read as object itself, b1
    // would be accepted here.
    EXPECT_EQ(check.check_action({"put", "b1", "b1"}), "the first object, b1, is a box, not a tray");
    EXPECT_EQ(check.check_action({"put", "t1", "t1"}), "the second object, t1, is a tray, not a box");
}

TEST(SemanticCheck, DomainMistakesAndMisspelledKeywords)
{
    const std::string problem = problem_with("i1 - item b1 - box", "", "(held)");
    const std::vector<std::string> lines = check(
        "(define (domain d) (:requirements :typing)\n"
        "  (:types item box)\n"
        "  (:predicats (held))\n"
        "  (:predicates (held) (open ?b - box) (held))\n"
        "  (:action put :parameters (?b - box ?b - box) :effect (open ?c))\n"
        "  (:action put :parameters (?i - item) :precondtion (held) :effect (open ?i)))\n",
        problem);
    const std::vector<std::string> expected = {
        "d.pddl:3:4: error: unknown domain section :predicats (did you mean :predicates?)",
        "d.pddl:4:40: error: predicate held is declared twice (first at d.pddl:4:17)",
        "d.pddl:5:38: error: parameter ?b is declared twice",
        "d.pddl:6:40: error: unknown action keyword :precondtion (did you mean :precondition?)",
        "d.pddl:6:12: error: action put is declared twice (first at d.pddl:5:12)",
        "d.pddl:5:62: error: undeclared variable ?c",
        "d.pddl:6:74: warning: the first argument of open is ?i, an item, where a box belongs; read as written, "
        "here and in every atom alike: the types in :predicates restrict nothing",
    };
    EXPECT_EQ(lines, expected);
}

TEST(SemanticCheck, UntypedDomainsAreNotTypeChecked)
{
    // Neither text names a type, so the arguments of at have nothing to be compared with. The
    // problem names domain e while the domain is d; that is a warning only, and the rest is still
    // read against d.
    const std::vector<std::string> lines = check(
        "(define (domain d) (:predicates (at ?x ?y)) (:action go :parameters (?x ?y) :effect (at ?x ?y)))\n",
        "(define (problem p) (:domain e) (:objects a b) (:init (at a b)) (:goal (at b a)))\n");
    EXPECT_EQ(lines, std::vector<std::string>{
                         "p.pddl:1:30: warning: the problem names domain e, but the domain is d; read as a problem of d"});
}

TEST(SemanticCheck, DerivedRulesInBothFormsAsPddlReadsThem)
{
    struct Case {
        std::string rule, effect, init;
        std::vector<std::string> expected;
    };
    // The two forms differ in where the variables stand: inside the head, as in (full ?b - box),
    // or in front of it, as in ?b - box (full ?b). The third row has ?i in the body alone and is
    // accepted. In the last row full may be read by the precondition and by the when; only
    // deleting it in the effect and stating it in :init are errors.
    const Case cases[] = {
        {"(:derived (full ?b - box) (exists (?i - item) (in ?i ?b)))", "(held)", "", {}},
        {"(:derived ?b - box (full ?b) (in lid ?b))", "(held)", "", {}},
        {"(:derived (full ?b) (in ?i ?b))", "(held)", "", {}},
        {"(:derived (full ?b ?i - box) (held))", "(held)", "",
         {"d.pddl:2:14: error: predicate full takes 1 argument, not 2"}},
        {"(:derived (full ?i - item) (held))", "(held)", "",
         {"d.pddl:2:19: warning: the first argument of full is ?i, an item, where a box belongs; read as written, "
          "here and in every atom alike: the types in :predicates restrict nothing"}},
        {"(:derived ?b - box (fll ?b) (held))", "(held)", "",
         {"d.pddl:2:23: error: undefined predicate fll (did you mean full?)"}},
        {"(:derived ?b - box (full ?c) (held))", "(held)", "", {"d.pddl:2:28: error: undeclared variable ?c"}},
        {"(:derived (full ?b - box) (held))", "(and (held) (when (full ?b) (not (full ?b))))", "(full b1)",
         {"d.pddl:3:105: error: derived predicate full cannot be changed by an effect (it is derived at d.pddl:2:14)",
          "p.pddl:3:9: error: derived predicate full cannot be stated in :init (it is derived at d.pddl:2:14)"}},
    };
    for (const Case& c : cases) {
        const std::string domain =
            "(define (domain d) (:requirements :adl :derived-predicates) (:types item box) (:constants lid - item)"
            " (:predicates (in ?i - item ?b - box) (full ?b - box) (held))\n"
            "  " + c.rule + "\n"
            "  (:action put :parameters (?b - box) :precondition (full ?b) :effect " + c.effect + "))\n";
        EXPECT_EQ(check(domain, problem_with("b1 - box", c.init, "(full b1)")), c.expected) << c.rule;
    }
}

TEST(InitialStateCheck, NamesTheStatementsThatConflictAndOnlyThose)
{
    struct Case {
        std::string init;
        std::string expected;  // "" when the initial state admits a state
    };
    // Exactly one alternative of a oneof holds. With b1 stated, (oneof (open b1) (open b2)) just
    // makes b2 not open; with both stated nothing is left, and held is not named because it takes
    // no part. The parts of an and are separate statements, each with its own position. In the
    // last row both alternatives need held, so (not (held)) rules out both, while an empty oneof
    // fails by itself.
    const Case cases[] = {
        {"(open b1) (oneof (open b1) (open b2))", ""},
        {"(open b1) (open b2) (held) (oneof (open b1) (open b2))",
         "p.pddl:3:8: error: the initial state admits no state; these statements contradict each other: "
         "(open b1) (3:8), (open b2) (3:18), (oneof (open b1) (open b2)) (3:35)"},
        {"(and (not (held)) (or (held) (held)))",
         "p.pddl:3:13: error: the initial state admits no state; these statements contradict each other: "
         "(not (held)) (3:13), (or (held) (held)) (3:26)"},
        {"(oneof)", "p.pddl:3:8: error: the initial state admits no state; this statement cannot hold: (oneof) (3:8)"},
        {"(oneof (and (open b1) (open b2)) (held)) (not (held)) (unknown (open b1))", ""},
        {"(oneof (and (open b1) (held)) (and (open b2) (held))) (not (held))",
         "p.pddl:3:8: error: the initial state admits no state; these statements contradict each other: "
         "(oneof (and (open b1) (held)) (and (open b2) (held))) (3:8), (not (held)) (3:62)"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines =
            check(DOMAIN_TEXT, problem_with("b1 b2 - box", c.init, "(held)"));
        // Only the last message is compared, so warnings given before the conflict do not matter
        // in the rows that expect one. A row that expects "" is stricter: it passes only when
        // there is no message at all.
        EXPECT_EQ(lines.empty() ? "" : lines.back(), c.expected) << c.init;
    }
}

}  // namespace
