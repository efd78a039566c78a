// The standard reading of grounding: equality evaluated where it stands, an
// empty (or) false, and an add of an atom winning over a delete of it in the
// same step, as the laws of each ground action.
#include <gtest/gtest.h>

#include <string>

#include "pddl/effect_conflicts.h"
#include "tests/unit/pddl/pddl_text.h"

using namespace pddl;
using namespace pddl_test;

namespace {

std::string standard_laws(const std::string& domain_items, const std::string& objects = "a b")
{
    auto reader = std::make_unique<Reader>();
    // Set before read(), so that the whole text is parsed under the standard reading; the Grounder
    // below is told the same through Reading::STANDARD.
    reader->m_standard_reading = true;
    const std::string text = pddl_file(domain_items, "(:objects " + objects + ") (:init (and)) (:goal (and))");
    // The stream reads straight from the string's buffer, so text must live until fclose. The
    // const_cast is only for the parameter type of fmemopen: mode "r" never writes to the buffer.
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    reader->read(in, std::cout);
    std::fclose(in);
    // The Grounder is a temporary that lives until the end of this statement, so its laws are
    // turned into text within it.
    return text_of(Grounder(*reader, std::cout, Reading::STANDARD).grounding().m_propositions);
}

struct Case {
    const char* what;
    const char* domain;
    const char* laws;
};

}  // namespace

TEST(StandardReading, LawsOfEachGroundAction)
{
    // In the expected text, exec lists what must hold for the action to run, and dynamic gives a
    // condition and its effects. With ?x = a, (or (not (= ?x a)) (p ?x)) comes down to p_a; with
    // ?x = b the equality fails, the or holds, and see_b has no exec line. For adds against
    // deletes, the delete gets the negated condition of the add: not (q and s) is -q or -s, so one
    // delete becomes two laws, one with [-q,p] and one with [-s,p].
    const Case cases[] = {
        {"an equality in an effect's condition keeps every binding and decides the condition",
         "(:predicates (m ?x) (f)) (:action mark :parameters (?x) :effect (and (m ?x) (when (= ?x a) (f))))",
         "dynamic mark_a [] -> [m_a]\ndynamic mark_a [] -> [f]\ndynamic mark_b [] -> [m_b]\n"},
        {"a negated equality in an or: an operand that always holds absorbs the others",
         "(:predicates (p ?x) (s ?x)) (:action see :parameters (?x) :precondition (or (not (= ?x a)) (p ?x))"
         " :effect (s ?x))",
         "exec see_a [p_a] -> []\ndynamic see_a [] -> [s_a]\ndynamic see_b [] -> [s_b]\n"},
        {"an equality under exists, evaluated per object",
         "(:predicates (p ?x) (s ?x)) (:action see :parameters (?x)"
         " :precondition (exists (?y) (and (not (= ?y ?x)) (p ?y))) :effect (s ?x))",
         "exec see_a [p_b] -> []\ndynamic see_a [] -> [s_a]\nexec see_b [p_a] -> []\ndynamic see_b [] -> [s_b]\n"},
        {"an empty or never holds: the action is never executable", "(:predicates (d)) (:action act :precondition (or) :effect (d))",
         ""},
        {"a negated negation is moved in all the way, also around an imply",
         "(:predicates (p) (d)) (:action act :precondition (not (not (imply (p) (not (p))))) :effect (d))",
         "exec act [-p] -> []\ndynamic act [] -> [d]\n"},
        {"an empty and always holds", "(:predicates (d)) (:action act :precondition (and) :effect (d))",
         "dynamic act [] -> [d]\n"},
        {"an unconditional add beats a conditional delete, which goes",
         "(:predicates (q) (s)) (:action act :effect (and (q) (when (s) (not (q)))))", "dynamic act [] -> [q]\n"},
        {"the reset idiom: every cell cleared but the one set",
         "(:predicates (at ?c)) (:action home :effect (and (forall (?c) (not (at ?c))) (at a)))",
         "dynamic home [] -> [-at_b,at_a]\n"},
        {"a delete and an add under one condition: the add",
         "(:predicates (p) (d)) (:action touch :effect (and (d) (when (p) (not (p))) (when (p) (p))))",
         "dynamic touch [] -> [d]\ndynamic touch [p] -> [p]\n"},
        {"a delete keeps the states where no add of its atom fires",
         "(:predicates (p) (q) (d)) (:action both :effect (and (when (p) (not (p))) (when (q) (p)) (d)))",
         "dynamic both [] -> [d]\ndynamic both [-q,p] -> [-p]\ndynamic both [q] -> [p]\n"},
        {"the negation of a conjunctive add condition splits the delete",
         "(:predicates (p) (q) (s) (r)) (:action act :effect (and (when (p) (not (r))) (when (and (q) (s)) (r))))",
         "dynamic act [] -> []\ndynamic act [-q,p] -> [-r]\ndynamic act [-s,p] -> [-r]\ndynamic act [q,s] -> [r]\n"},
    };
    // The texts are compared whole, so the order of the laws and of the literals in them counts as
    // well.
    for (const Case& c : cases)
        EXPECT_EQ(standard_laws(c.domain), c.laws) << c.what;
}

TEST(StandardReading, TheDialectStillFiltersBindingsByEquality)
{
    // Designed programs keep their reading: an equality anywhere drops the
    // bindings where it fails, and an empty or constrains nothing.
    Grounded g(pddl_file("(:predicates (m ?x) (f)) (:action mark :parameters (?x) :effect (and (m ?x) (when (= ?x a) (f))))"
                         " (:action act :precondition (or) :effect (f))",
                         "(:objects a b) (:init (and)) (:goal (and))"));
    // The same mark action has three laws in the table above. Here the failed equality drops the
    // binding b altogether, so even the unconditional m_b is gone. The empty or gives act its
    // effect, where the standard reading gives it no law.
    EXPECT_EQ(text_of(g.problem.m_propositions), "dynamic mark_a [] -> [m_a]\ndynamic mark_a [] -> [f]\ndynamic act [] -> [f]\n");
}
