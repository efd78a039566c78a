// Parsing PDDL text into the reader's records: formula shapes, typed lists,
// the type map, requirements, domain assembly, and the error exits.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tests/unit/pddl/pddl_text.h"

using namespace pddl;
using namespace pddl_test;

namespace {

// The trailing space lets a further section be appended directly. t, car and truck form one run
// before the dash, so all three get vehicle as parent; the type names used by the helpers below
// must be declared here, because a variable of an undeclared type ends the process.
const std::string TYPES = "(:types t car truck - vehicle vehicle - object) ";

// The reader is a temporary that lives until the end of the full expression, so tree() has already
// copied the formula into a string when the reader goes. Nothing that points into the reader
// leaves this helper.
std::string goal_tree(const std::string& goal)
{
    return tree(parse_text(pddl_file(TYPES, "(:init (and)) (:goal " + goal + ")"))->m_goal_formula);
}

// Wraps the effect in a single action with one parameter, so front() is the action under test. The
// reader is held in a local because the tree is read through it in a separate statement.
std::string effect_tree(const std::string& effect)
{
    auto r = parse_text(pddl_file(TYPES + "(:action a :parameters (?x - t) :effect " + effect + ")"));
    return tree(r->m_domain.m_action_defs.front().m_effect);
}

// Gives the type names as they stood in the text, copied into a vector so that they compare
// directly with a braced list.
std::vector<std::string> written(const Term& t)
{
    return {t.m_written_types.begin(), t.m_written_types.end()};
}

// Gives the type names after the type map has been applied, so for a variable they may differ from
// written(): with TYPES, a variable of type car yields vehicle here and car there.
std::vector<std::string> type_names(const Term& t)
{
    std::vector<std::string> names;
    for (const Type& type : t.m_types)
        names.push_back(type.m_name);
    return names;
}

}  // namespace

TEST(Parse, GoalFormulaShapes)
{
    // Item lists hang to the left and start from null, so (and (p) (q)) becomes and(and(_,p),q)
    // and an empty list gives null rather than a node. A not directly over a plain atom sets the
    // atom's negated mark; over anything else, an already negated atom included, it builds a not
    // node. imply uses the node even for an atom. unknown expands to a oneof over "some item
    // holds" and "all items are false". The last cases pin the scanner: names may begin with a
    // keyword, "at  end" with two spaces is a predicate and its argument, and keywords are case
    // sensitive.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(and (p) (q) (r))", "and(and(and(_,p),q),r)"},
        {"(and (p))", "and(_,p)"},
        {"(and)", "_"},
        {"(or (p) (q))", "or(or(_,p),q)"},
        {"(or)", "_"},
        {"(not (p a))", "!p(a)"},
        {"(not (not (p)))", "not(!p,_)"},
        {"(not (and (p) (q)))", "not(and(and(_,p),q),_)"},
        {"(not (and))", "not(_,_)"},
        {"(imply (p) (q))", "or(not(p,_),q)"},
        {"(forall (?x - t) (p ?x))", "forall[?x](p(?x),_)"},
        {"(forall (?x) (and (p ?x) (q)))", "forall[?x](and(and(_,p(?x)),q),_)"},
        {"(exists (?x ?y) (p ?x ?y))", "exists[?x?y](p(?x,?y),_)"},
        {"(oneof (p) (q))", "oneof(or(or(_,p),q),_)"},
        {"(oneof)", "oneof(_,_)"},
        {"(unknown (p a))", "oneof(or(or(_,p(a)),and(_,!p(a))),_)"},
        {"(unknown (p) (q))", "oneof(or(or(or(_,p),q),and(and(_,!p),!q)),_)"},
        {"(= ?x b)", "equal(?x,b)"},
        {"(preference pr (p))", "p"},
        {"(and (preference pr (p)) (q))", "and(and(_,p),q)"},
        {"(p ?x-1 oneof2 unknowns either-way)", "p(?x-1,oneof2,unknowns,either-way)"},
        {"(at  end)", "at(end)"},
        {"(preference\tx)", "preference(x)"},
        {"(Forall AND)", "Forall(AND)"},
    };
    for (const auto& [goal, expected] : cases)
        EXPECT_EQ(goal_tree(goal), expected) << goal;
}

TEST(Parse, PreferencesStandWhereAGoalDescriptionMay)
{
    // A goal-level and/forall takes goal descriptions, preferences among them;
    // inside any other operator the items are formulas.
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {"(forall (?x) (preference pr (p ?x)))", "forall[?x](p(?x),_)"},
        {"(forall (?x) (and (preference pr (p ?x))))", "forall[?x](and(_,p(?x)),_)"},
        {"(and (forall (?x) (forall (?y) (preference pr (p ?x)))))", "and(_,forall[?x](forall[?y](p(?x),_),_))"},
    };
    for (const auto& [goal, expected] : accepted)
        EXPECT_EQ(goal_tree(goal), expected) << goal;
    // An action's precondition accepts a preference at its top. The preference name pr is dropped:
    // only the inner formula remains in the tree.
    EXPECT_EQ(tree(parse_text(pddl_file("(:action a :precondition (preference pr (p)))"))
                       ->m_domain.m_action_defs.front()
                       .m_precondition),
              "p");
    // The list in the initial state takes preferences too, and there as well only the inner
    // formula is kept.
    EXPECT_EQ(tree(parse_text(pddl_file("", "(:init (and (preference pr (p)))) (:goal (and))"))->m_init_formula),
              "and(_,p)");
}

TEST(ParseDeathTest, PreferencesInsideFormulasAreSyntaxErrors)
{
    // The forall case fails because of the or inside it: forall alone would pass the preference
    // through. The expected symbol ends in a space because the scanner's token is the word
    // together with the space after it, which is why "preference" followed by a tab reads as a
    // predicate name instead.
    for (const char* goal : {"(not (preference pr (p)))", "(not (and (preference pr (p))))",
                                    "(exists (?x) (preference pr (p ?x)))", "(oneof (preference pr (p)))",
                                    "(forall (?x) (or (preference pr (p ?x))))"})
        EXPECT_EXIT(goal_tree(goal), testing::ExitedWithCode(1), "syntax error at symbol \"preference \"")
            << goal;
}

TEST(Parse, EffectShapes)
{
    // The outer and is a left chain starting from null, as in goals, but the and under a when puts
    // its first literal on the left and the chain of the others on the right. So (and (q) (r) (not
    // (s))) there becomes and(q,and(and(_,r),!s)), and a single literal leaves the right side
    // null. A forall keeps its body on the left with a null right side.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(p)", "p"},
        {"(and (p) (not (q ?x)))", "and(and(_,p),!q(?x))"},
        {"(and)", "_"},
        {"()", "_"},
        {"(when (p) (q))", "when(p,q)"},
        {"(when (p) (and (q)))", "when(p,and(q,_))"},
        {"(when (p) (and (q) (r) (not (s))))", "when(p,and(q,and(and(_,r),!s)))"},
        {"(when (or (a) (b)) (q))", "when(or(or(_,a),b),q)"},
        {"(forall (?y - t) (when (p ?y) (q ?y)))", "forall[?y](when(p(?y),q(?y)),_)"},
        {"(and (forall (?y) (and (p ?y))) (r))", "and(and(_,forall[?y](and(_,p(?y)),_)),r)"},
    };
    for (const auto& [effect, expected] : cases)
        EXPECT_EQ(effect_tree(effect), expected) << effect;
}

TEST(Parse, ActionBodies)
{
    auto r = parse_text(pddl_file("(:action a :parameters (?x) :precondition () :effect ())"
                                  "(:action b :precondition (and (p)))"
                                  "(:action c)"));
    // Must be an ASSERT: the iterator below is advanced twice and dereferenced, which needs three
    // records. They come in the order of the text.
    ASSERT_EQ(r->m_domain.m_action_defs.size(), 3u);
    auto it = r->m_domain.m_action_defs.begin();
    EXPECT_EQ(it->m_name, "a");
    // 1 marks an action; a derived rule, stored in the same record type, carries 0.
    EXPECT_EQ(it->m_kind, 1);
    // An empty () gives null, the same value an omitted precondition or effect has, so later code
    // cannot tell the two apart.
    EXPECT_EQ(it->m_precondition, nullptr);
    EXPECT_EQ(it->m_effect, nullptr);
    EXPECT_EQ(it->m_params.size(), 1u);
    ++it;
    EXPECT_EQ(it->m_name, "b");
    EXPECT_EQ(tree(it->m_precondition), "and(_,p)");
    EXPECT_EQ(it->m_effect, nullptr);
    EXPECT_TRUE(it->m_params.empty());
    ++it;
    EXPECT_EQ(it->m_name, "c");
}

TEST(Parse, InitChainsAndProblemRecord)
{
    auto r = parse_text(pddl_file("", "(:objects a) (:init (and (unknown (p a)))) (:goal (p a))"));
    // unknown is expanded inside the chain of the initial state just as in a goal, so it sits as
    // the right child of the enclosing and.
    EXPECT_EQ(tree(r->m_init_formula), "and(_,oneof(or(or(_,p(a)),and(_,!p(a))),_))");
    EXPECT_EQ(tree(r->m_goal_formula), "p(a)");
    EXPECT_EQ(r->m_domain_name, "d");
    EXPECT_EQ(r->m_problem_name, "p");

    // The initial formula may also be an or at the top, with an and nested as one of its items.
    r = parse_text(pddl_file("", "(:init (or (p) (and (q) (r)))) (:goal (p))"));
    EXPECT_EQ(tree(r->m_init_formula), "or(or(_,p),and(and(_,q),r))");

    // Requirements in the problem are accepted before the objects and
    // discarded; the domain the problem names is not compared.
    r = parse_text("(define (domain x)) (define (problem y) (:domain other) "
                   "(:requirements :adl) (:objects o) (:init (and)) (:goal (and)))");
    EXPECT_FALSE(r->m_domain.m_requirements.m_has_adl);
    EXPECT_EQ(r->m_objects.size(), 1u);
    EXPECT_EQ(r->m_init_formula, nullptr);
    EXPECT_EQ(r->m_goal_formula, nullptr);
}

TEST(Parse, PredicateNamesAreShared)
{
    auto r = parse_text(pddl_file("(:predicates (p ?x))", "(:init (and (p a) (= a a))) (:goal (and (p b) (= a b)))"));
    // The formula is and(and(_,first),second), so the first item is at m_left->m_right and the
    // second at m_right. The paths in this test hold only for lists of exactly two items.
    const Formula* init_p = r->m_init_formula->m_left->m_right;
    const Formula* goal_p = r->m_goal_formula->m_left->m_right;
    // Compares pointers, not text: the atoms share one name object across the domain, the initial
    // state and the goal. Dereferencing, as in the last check, is what compares the spelling.
    EXPECT_EQ(init_p->m_pred, goal_p->m_pred);
    EXPECT_EQ(init_p->m_pred, r->m_domain.m_predicates.front().m_pred);
    EXPECT_EQ(r->m_init_formula->m_right->m_pred, r->m_goal_formula->m_right->m_pred);
    EXPECT_EQ(*r->m_goal_formula->m_right->m_pred, "equal");
}

TEST(Parse, TypedNamesInheritFromTheRight)
{
    auto r = parse_text(pddl_file("(:constants k1 k2 - t k3)",
                                  "(:objects a b - t c d - (either u v) e) (:init (and)) (:goal (and))"));
    // The list reads as three runs: a b take t, c d take both types of the either, and e has no
    // dash after it and stays untyped. None of these types is declared, so constants and objects
    // are not checked against the type map, unlike variables in predicates.
    std::vector<const Term*> objects;
    for (const Term& t : r->m_objects)
        objects.push_back(&t);
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(type_names(*objects[0]), std::vector<std::string>{"t"});
    // m_is_const records that no type was written, not that the term is a constant: a is an object
    // and has it false, while the untyped e below has it true.
    EXPECT_FALSE(objects[0]->m_is_const);
    EXPECT_EQ(type_names(*objects[1]), std::vector<std::string>{"t"});
    EXPECT_EQ(type_names(*objects[2]), (std::vector<std::string>{"u", "v"}));
    EXPECT_EQ(type_names(*objects[3]), (std::vector<std::string>{"u", "v"}));
    EXPECT_EQ(written(*objects[3]), (std::vector<std::string>{"u", "v"}));
    EXPECT_TRUE(objects[4]->m_types.empty());
    EXPECT_TRUE(objects[4]->m_is_const);
    // An object leaves m_value empty; a variable holds its own name there.
    EXPECT_EQ(objects[4]->m_value, "");
    // Types attached to an object carry only a name. The parent stays empty, so it has to be
    // looked up in the declared types.
    for (const Term* o : objects)
        EXPECT_TRUE(o->m_types.empty() || o->m_types.front().m_parent.empty());

    ASSERT_EQ(r->m_domain.m_constants.size(), 3u);
    EXPECT_EQ(type_names(r->m_domain.m_constants.front()), std::vector<std::string>{"t"});
    EXPECT_TRUE(r->m_domain.m_constants.back().m_is_const);
}

TEST(Parse, TypeDeclarationsAndTypeMap)
{
    // The type map takes a typed variable's first type one level up: to its
    // parent, or to itself when the parent is object or missing. The second
    // types section replaces the list; the map keeps the first entry of a name.
    auto r = parse_text(pddl_file("(:types a b - c c - Object d) (:types a - x e) "
                                  "(:predicates (p ?v1 ?v2 - a ?v3 - c ?v4 - (either e a) ?v5 - OBJECT ?v6)"
                                  " (q ?w1 - b ?w2 - d ?w3 - e))"));
    // The sign keeps "no parent written" apart from a parent by its m_has_parent mark, not by an
    // empty string alone.
    std::vector<std::string> declared;
    for (const Type& t : r->m_domain.m_types)
        declared.push_back(t.m_name + ":" + t.m_parent + (t.m_has_parent ? "+" : "-"));
    // Only the second section is in the list, although the map still answers for names from the
    // first one: b is gone here but is still accepted as the type of ?w1.
    EXPECT_EQ(declared, (std::vector<std::string>{"a:x+", "e:e-"}));

    std::vector<const Term*> v;
    for (const Term& t : r->m_domain.m_predicates.front().m_params)
        v.push_back(&t);
    // The map was filled with a to c and b to c by the first section, c to itself because its
    // parent is object, and d to itself for want of a parent. The later "a - x" does not displace
    // the entry for a, so ?v1 becomes c and not x.
    ASSERT_EQ(v.size(), 6u);
    // ?v1 inherits from ?v2; the names as written are kept beside the rewritten ones.
    EXPECT_EQ(type_names(*v[0]), std::vector<std::string>{"c"});
    EXPECT_EQ(written(*v[0]), std::vector<std::string>{"a"});
    EXPECT_FALSE(v[0]->m_is_const);
    EXPECT_EQ(v[0]->m_value, "?v1");
    EXPECT_EQ(type_names(*v[2]), std::vector<std::string>{"c"});
    // Only the first name of an either goes through the map. e maps to itself, and a stays a
    // although on its own it would become c.
    EXPECT_EQ(type_names(*v[3]), (std::vector<std::string>{"e", "a"}));
    EXPECT_EQ(written(*v[3]), (std::vector<std::string>{"e", "a"}));
    EXPECT_EQ(type_names(*v[4]), std::vector<std::string>{"OBJECT"});
    EXPECT_TRUE(v[5]->m_types.empty());
    EXPECT_TRUE(v[5]->m_is_const);

    std::vector<std::string> firsts;
    for (const Term& t : r->m_domain.m_predicates.back().m_params)
        firsts.push_back(t.m_types.front().m_name);
    // b goes up to c, while d and e have no parent and stay. Calling front() is valid only because
    // each parameter of q has a type.
    EXPECT_EQ(firsts, (std::vector<std::string>{"c", "d", "e"}));
}

TEST(Parse, TypesRunSharesParent)
{
    auto r = parse_text(pddl_file("(:types car truck - vehicle vehicle - object)"
                                  "(:predicates (p ?v - car ?o - object))"));
    std::vector<std::string> declared;
    for (const Type& t : r->m_domain.m_types)
        declared.push_back(t.m_name + ":" + t.m_parent);
    // A parent written as object is stored in capitals, whatever case the text used; the name of a
    // variable's type, checked below, keeps its case.
    EXPECT_EQ(declared, (std::vector<std::string>{"car:vehicle", "truck:vehicle", "vehicle:OBJECT"}));
    const Term& v = r->m_domain.m_predicates.front().m_params.front();
    EXPECT_EQ(type_names(v), std::vector<std::string>{"vehicle"});
    EXPECT_EQ(written(v), std::vector<std::string>{"car"});
    // object needs no declaration and keeps its name.
    EXPECT_EQ(type_names(r->m_domain.m_predicates.front().m_params.back()), std::vector<std::string>{"object"});
}

TEST(Parse, RequirementsMergeWithinASectionAndLaterSectionsReplace)
{
    auto r = parse_text(pddl_file("(:requirements :strips :typing :strips) (:requirements :adl :equality)"));
    EXPECT_TRUE(r->m_domain.m_requirements.m_has_adl);
    // Typing was set by the first section only, so the second one cleared it. Repeating :strips
    // inside one section is accepted.
    EXPECT_FALSE(r->m_domain.m_requirements.m_has_typing);

    r = parse_text(pddl_file("(:requirements :strips :typing :negative-preconditions "
                             ":disjunctive-preconditions :conditional-effects :derived-predicates)"));
    EXPECT_TRUE(r->m_domain.m_requirements.m_has_typing);
    EXPECT_FALSE(r->m_domain.m_requirements.m_has_adl);
    EXPECT_FALSE(r->m_domain.m_requirements.m_has_constraints);

    std::ostringstream messages;
    r = parse_text(pddl_file("(:requirements :constraints :typing)"), messages);
    // The notice goes to the stream handed to the reader and parsing carries on: the flag is set
    // and the requirement after it is still read.
    EXPECT_EQ(messages.str(), "System has not support constraints\n");
    EXPECT_TRUE(r->m_domain.m_requirements.m_has_constraints);
    EXPECT_TRUE(r->m_domain.m_requirements.m_has_typing);
}

TEST(Parse, DomainSectionsReplaceButActionsAndRulesAccumulate)
{
    auto r = parse_text(pddl_file("(:types t) (:predicates (p) (q ?x)) (:action a1) (:constants c) "
                                  "(:derived ?x - t (r ?x) (q ?x)) (:predicates (s)) (:action a2) "
                                  "(:derived (not (r2)) (or (p) (s))) (:constants k)"));
    // The second predicates section has discarded p and q, yet the rule that uses q still parses,
    // so atoms are not checked against the predicate list.
    ASSERT_EQ(r->m_domain.m_predicates.size(), 1u);
    EXPECT_EQ(*r->m_domain.m_predicates.front().m_pred, "s");
    ASSERT_EQ(r->m_domain.m_constants.size(), 1u);
    EXPECT_EQ(r->m_domain.m_constants.front().m_name, "k");
    ASSERT_EQ(r->m_domain.m_action_defs.size(), 2u);
    EXPECT_EQ(r->m_domain.m_action_defs.back().m_name, "a2");

    ASSERT_EQ(r->m_domain.m_derived_defs.size(), 2u);
    const Structure& d1 = r->m_domain.m_derived_defs.front();
    const Structure& d2 = r->m_domain.m_derived_defs.back();
    EXPECT_EQ(d1.m_kind, 0);
    // Rules have no name in the text; the reader generates one from a counter, so two rules of one
    // parse must differ.
    EXPECT_NE(d1.m_name, d2.m_name);
    EXPECT_EQ(d1.m_params.size(), 1u);
    // A rule reuses the action record: the head is stored as the precondition and the body as the
    // effect. The head may be a negated atom, as the second rule shows.
    EXPECT_EQ(tree(d1.m_precondition), "r(?x)");
    EXPECT_EQ(tree(d1.m_effect), "q(?x)");
    EXPECT_TRUE(d2.m_params.empty());
    EXPECT_EQ(tree(d2.m_precondition), "!r2");
    EXPECT_EQ(tree(d2.m_effect), "or(or(_,p),s)");
}

TEST(Parse, ARuleWhoseHeadListsItsVariablesIsTheRecordOfTheOlderForm)
{
    // Parameters (names, types as rewritten and as written, the untyped mark),
    // head and body alike, one rule of each form side by side.
    auto record = [](const Structure& s) {
        std::string out;
        for (const Term& p : s.m_params) {
            // Builds a text such as "?x:vehicle/car " for ?x - car: "!" marks an untyped term, ":"
            // precedes a rewritten type and "/" a written one. One string comparison then covers
            // names, order and both type lists.
            out += p.m_name + (p.m_is_const ? "!" : "");
            for (const std::string& t : type_names(p))
                out += ":" + t;
            for (const std::string& t : written(p))
                out += "/" + t;
            out += " ";
        }
        return out + tree(s.m_precondition) + " " + tree(s.m_effect);
    };
    // In the newer form the parameters are gathered from the head itself, with types inherited
    // from the right as in any typed list. A constant in the head, like c, stays an argument but
    // does not become a parameter.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(:derived (r ?x - car ?y) (q ?x))", "(:derived ?x - car ?y (r ?x ?y) (q ?x))"},
        {"(:derived (r ?x ?y - t) (q ?x))", "(:derived ?x ?y - t (r ?x ?y) (q ?x))"},
        {"(:derived (r ?x) (q ?x))", "(:derived ?x (r ?x) (q ?x))"},
        {"(:derived (r ?x - (either car truck)) (q ?x))", "(:derived ?x - (either car truck) (r ?x) (q ?x))"},
        {"(:derived (r ?x - vehicle c ?y) (q ?x))", "(:derived ?x - vehicle ?y (r ?x c ?y) (q ?x))"},
        {"(:derived (r) (q c))", "(:derived (r) (q c))"},
    };
    for (const auto& [head_first, older] : cases) {
        auto a = parse_text(pddl_file(TYPES + head_first));
        auto b = parse_text(pddl_file(TYPES + older));
        EXPECT_EQ(record(a->m_domain.m_derived_defs.front()), record(b->m_domain.m_derived_defs.front()))
            << head_first;
    }
}

TEST(Parse, CommentsAndLineEnds)
{
    // A final comment without a line end is still a comment.
    auto r = parse_text("; head\n" + pddl_file("(:predicates (p)) ;; note (\n") + "; last words ) (");
    // The note after the domain contains an open parenthesis; had it been read as text, the parse
    // would have failed.
    EXPECT_EQ(r->m_domain.m_predicates.size(), 1u);
    // The shortest such comment: the semicolon is the very last character of the input.
    r = parse_text(pddl_file("") + ";");
    EXPECT_EQ(r->m_domain_name, "d");
}

TEST(Parse, ReadersAreIndependent)
{
    // Each parse starts afresh: line numbers, the type map and the rule counter.
    auto first = parse_text(pddl_file("(:types t) (:derived (r) (q))"));
    // This domain has no types section, but its rule still gets the first rule's name, since the
    // counter belongs to the reader and types do not advance it.
    auto second = parse_text(pddl_file("(:derived (r) (q))"));
    EXPECT_EQ(first->m_domain.m_derived_defs.front().m_name, second->m_domain.m_derived_defs.front().m_name);
    // t was declared only in the first parse, so a map that outlived its reader would let this
    // pass. The empty pattern matches any output; only the exit status is tested.
    EXPECT_EXIT(parse_text(pddl_file("(:predicates (p ?x - t))")), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(parse_text("\n\n(x)"), testing::ExitedWithCode(1), "on line 3\n$");
}

// Each input ends the process with status 1 and one error line on standard error.
TEST(ParseDeathTest, ErrorsEndTheRunWithTheOffendingToken)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(DEFINE (DOMAIN x))", "^ERROR: syntax error at symbol \"DEFINE\" on line 1\n$"},
        {"(define (domain d))\n", "^ERROR: syntax error at symbol \"\" on line 2\n$"},
        {pddl_file("", "(:init (p a)) (:goal (and))"), "syntax error at symbol \"p\" on line 2\n$"},
        {pddl_file("", "(:requirements :adl) (:init (and)) (:goal (and))"),
         "syntax error at symbol \":init\" on line 2\n$"},
        {pddl_file("", "(:objects a) (:objects b) (:init (and)) (:goal (and))"), "syntax error at symbol \":objects\""},
        {pddl_file("") + "(x)", "syntax error at symbol \"\\(\" on line 3"},
        {pddl_file("(:requirements :existential-preconditions)"), "syntax error at symbol \":existential-preconditions\""},
        {pddl_file("(:requirementsx)"), "syntax error at symbol \"x\""},
        {pddl_file("(:predicates)"), "syntax error at symbol \"\\)\""},
        {pddl_file("(:types a - (either b c))"), "syntax error at symbol \"\\(\""},
        {pddl_file("(:derived (?x) (p ?x) (q ?x))"), "syntax error at symbol \"\\?x\""},
        {pddl_file("(:derived (p c - t) (q))"), "syntax error at symbol \"-\""},
        {pddl_file("(:action a :effect (p) :precondition (q))"), "syntax error at symbol \":precondition\""},
        {pddl_file("(:action a :effect (when (p) (and)))"), "syntax error at symbol \"\\)\""},
        {pddl_file("", "(:init (and (p 1))) (:goal (and))"), "syntax error at symbol \"1\""},
        {pddl_file("", "(:init (and)) (:goal (at end (p)))"), "syntax error at symbol \"at end\""},
        {pddl_file("", "(:init (and)) (:goal (or (preference x (p))))"), "syntax error at symbol \"preference \""},
        {"(define (domain d)\r\n", "^SCANNER ERROR:  at symbol \"\r\" on line 1\n$"},
        {pddl_file("", "(:init (and (p ?1))) (:goal (and))"), "^SCANNER ERROR:  at symbol \"\\?\" on line 2\n$"},
        {pddl_file("(:foo)"), "^SCANNER ERROR:  at symbol \":\" on line 1\n$"},
        {pddl_file("", "(:init (and (p a.5))) (:goal (and))"), "^SCANNER ERROR:  at symbol \"\\.\""},
        {pddl_file("", "(:init (and (p _x))) (:goal (and))"), "^SCANNER ERROR:  at symbol \"_\""},
    };
    // EXPECT_EXIT runs the parse in a child process, so the reader's exit does not end the loop.
    for (const auto& [text, message] : cases)
        EXPECT_EXIT(parse_text(text), testing::ExitedWithCode(1), message) << text;
}

TEST(ParseDeathTest, ParserStackIsLimited)
{
    std::string objects;
    for (int i = 0; i < 10000; i++)
        objects += " o" + std::to_string(i);
    // Pending names of a list occupy the parser's stack until the list ends, so its depth grows
    // with the number of names. The pattern accepts a failure anywhere from o9900 to o9999,
    // because the enclosing rules take a few entries as well; a changed limit or grammar can move
    // it out of that range.
    EXPECT_EXIT(parse_text(pddl_file("", "(:objects" + objects + ") (:init (and)) (:goal (and))")),
                testing::ExitedWithCode(1), "^ERROR: memory exhausted at symbol \"o99[0-9][0-9]\"");
    // A list well below the limit is fine.
    objects.clear();
    for (int i = 0; i < 5000; i++)
        objects += " o" + std::to_string(i);
    // The count shows that the list is kept whole, not merely that the parse returns.
    EXPECT_EQ(parse_text(pddl_file("", "(:objects" + objects + ") (:init (and)) (:goal (and))"))->m_objects.size(),
              5000u);
}

TEST(ParseDeathTest, UndeclaredTypeStopsWithStatusOne)
{
    // The message goes to the reader's message stream; nothing on standard error.
    EXPECT_EXIT(parse_text(pddl_file("(:types t) (:predicates (p ?x - u1 ?y - t))")), testing::ExitedWithCode(1),
                "^$");
}
