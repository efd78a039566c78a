// The semantic check's messages, one table row per kind of mistake, and the
// initial-state consistency it decides: what conflicts, and what does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pddl/pddl_text.h"
#include "pddl/semantic_check.h"

namespace {

const char* DOMAIN_TEXT =
    "(define (domain d)\n"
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
    const Case cases[] = {
        {"i1 - item b1 - box", "(open b1)", "(in i1 b1)", {}},
        {"i1 - item b1 - box", "(opn b1)", "(in i1 b1)",
         {"p.pddl:3:9: error: undefined predicate opn (did you mean open?)"}},
        {"i1 - item b1 - box", "(open b2)", "(in i1 b1)", {"p.pddl:3:14: error: undefined object b2"}},
        {"i1 - item b1 - box", "(open b1 b1)", "(in i1 b1)",
         {"p.pddl:3:9: error: predicate open takes 1 argument, not 2"}},
        {"i1 - item b1 - box", "(open i1)", "(in i1 b1)",
         {"p.pddl:3:14: error: the first argument of open is i1, an item, where a box belongs"}},
        {"i1 - item b1 - bx", "", "(held)",
         {"p.pddl:2:26: error: undefined type bx (did you mean box?)"}},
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

TEST(SemanticCheck, DomainMistakesAndMisspelledKeywords)
{
    const std::string problem = problem_with("i1 - item b1 - box", "", "(held)");
    const std::vector<std::string> lines = check(
        "(define (domain d)\n"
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
        "d.pddl:6:74: error: the first argument of open is ?i, an item, where a box belongs",
    };
    EXPECT_EQ(lines, expected);
}

TEST(SemanticCheck, UntypedDomainsAreNotTypeChecked)
{
    const std::vector<std::string> lines = check(
        "(define (domain d) (:predicates (at ?x ?y)) (:action go :parameters (?x ?y) :effect (at ?x ?y)))\n",
        "(define (problem p) (:domain e) (:objects a b) (:init (at a b)) (:goal (at b a)))\n");
    EXPECT_EQ(lines, std::vector<std::string>{"p.pddl:1:30: warning: the problem names domain e, but the domain is d"});
}

TEST(SemanticCheck, DerivedRulesInBothFormsAsPddlReadsThem)
{
    struct Case {
        std::string rule, effect, init;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"(:derived (full ?b - box) (exists (?i - item) (in ?i ?b)))", "(held)", "", {}},
        {"(:derived ?b - box (full ?b) (in lid ?b))", "(held)", "", {}},
        {"(:derived (full ?b) (in ?i ?b))", "(held)", "", {}},
        {"(:derived (full ?b ?i - box) (held))", "(held)", "",
         {"d.pddl:2:14: error: predicate full takes 1 argument, not 2"}},
        {"(:derived (full ?i - item) (held))", "(held)", "",
         {"d.pddl:2:19: error: the first argument of full is ?i, an item, where a box belongs"}},
        {"(:derived ?b - box (fll ?b) (held))", "(held)", "",
         {"d.pddl:2:23: error: undefined predicate fll (did you mean full?)"}},
        {"(:derived ?b - box (full ?c) (held))", "(held)", "", {"d.pddl:2:28: error: undeclared variable ?c"}},
        {"(:derived (full ?b - box) (held))", "(and (held) (when (full ?b) (not (full ?b))))", "(full b1)",
         {"d.pddl:3:105: error: derived predicate full cannot be changed by an effect (it is derived at d.pddl:2:14)",
          "p.pddl:3:9: error: derived predicate full cannot be stated in :init (it is derived at d.pddl:2:14)"}},
    };
    for (const Case& c : cases) {
        const std::string domain =
            "(define (domain d) (:types item box) (:constants lid - item)"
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
        EXPECT_EQ(lines.empty() ? "" : lines.back(), c.expected) << c.init;
    }
}

}  // namespace
