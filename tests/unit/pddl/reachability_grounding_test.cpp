// Reachability grounding: one small problem per pruning rule (unreached
// atoms and actions, static atoms folded, conditional effects that cannot
// fire, actions left without effect), what it must keep (uncertain initial
// atoms, atoms only a oneof makes true, goal atoms, derived atoms whose body
// can hold), and agreement with the full grounding on what it keeps.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "pddl/reachability_grounding.h"
#include "pddl/walk.h"
#include "tests/unit/pddl/pddl_text.h"

using namespace pddl;
using namespace pddl_test;
using common::StringList;

namespace {

struct Reached {
    std::unique_ptr<Reader> reader;
    GroundProblem problem;
    GroundingSummary summary;

    explicit Reached(const std::string& text) : reader(parse_text(text))
    {
        ReachabilityGrounder grounder(*reader, std::cout);
        problem = grounder.grounding();
        summary = grounder.summary();
    }
    bool has_action(const std::string& name) const
    {
        for (const GroundAction& a : problem.m_actions)
            if (a.m_name == name)
                return true;
        return false;
    }
};

// The ground atoms of the initial formula that were not folded, in order.
std::string init_atoms(const GroundProblem& problem)
{
    std::string out;
    walk(problem.m_init, [&](const Formula* n) {
        if (n->m_type == OP_ATOM)
            out += is_equality(n) ? std::string(n->m_negated ? "false " : "true ") : literal_name(n) + " ";
        return Step::DESCEND;
    });
    return out;
}

// A corridor a - b - c where the agent starts in a; d is not connected.
const std::string CORRIDOR_DOMAIN =
    "(:requirements :strips :typing) (:types cell)"
    " (:predicates (at ?c - cell) (adj ?x ?y - cell) (seen ?c - cell))"
    " (:action go :parameters (?x ?y - cell) :precondition (and (at ?x) (adj ?x ?y))"
    "  :effect (and (at ?y) (not (at ?x))))"
    " (:action look :parameters (?c - cell) :effect (when (at ?c) (seen ?c)))";

std::string corridor(const std::string& init, const std::string& goal = "(seen c)")
{
    return pddl_file(CORRIDOR_DOMAIN, "(:objects a b c d - cell) (:init (and " + init +
                                          " (adj a b) (adj b a) (adj b c))) (:goal " + goal + ")");
}

}  // namespace

TEST(ReachabilityGrounding, UnreachedAtomsAndActionsAreDropped)
{
    Reached r(corridor("(at a)"));
    // d is never reached: no at_d, seen_d, no go into or out of d, no look at d.
    EXPECT_EQ(r.problem.m_fluents,
              (StringList{"at_a", "at_b", "at_c", "seen_a", "seen_b", "seen_c"}));
    EXPECT_TRUE(r.has_action("go_a_b"));
    EXPECT_TRUE(r.has_action("go_b_c"));
    EXPECT_FALSE(r.has_action("go_c_b"));  // adj c b is false
    EXPECT_FALSE(r.has_action("look_d"));  // its only effect can never fire
    EXPECT_EQ(r.problem.m_actions.size(), 6u);
    EXPECT_EQ(r.summary.m_actions_full, 16u + 4u);
    EXPECT_EQ(r.summary.m_atoms_full, 4u + 16u + 4u);
}

TEST(ReachabilityGrounding, StaticAtomsAreFoldedFromLawsAndInit)
{
    Reached r(corridor("(at a)"));
    // adj never changes: it leaves the precondition and the initial state.
    const std::string laws = text_of(r.problem.m_propositions);
    EXPECT_NE(laws.find("exec go_a_b [at_a] -> []"), std::string::npos) << laws;
    EXPECT_EQ(laws.find("adj"), std::string::npos) << laws;
    EXPECT_EQ(init_atoms(r.problem), "at_a true true true ");
    EXPECT_EQ(r.summary.m_static_folded, 3u);
}

TEST(ReachabilityGrounding, FoldedLiteralsDecideLaws)
{
    // A negative precondition on a static atom that holds: never executable.
    // A conditional effect whose condition needs an unreached atom is gone,
    // and a static condition that holds leaves the condition.
    Reached r(pddl_file("(:predicates (p) (q) (s) (never) (done) (flag))"
                        " (:action blocked :precondition (not (s)) :effect (done))"
                        " (:action mixed :effect (and (when (never) (q)) (when (s) (flag))))"
                        " (:action toggle :precondition (p) :effect (not (p)))",
                        "(:init (and (p) (s))) (:goal (and (done) (q)))"));
    EXPECT_FALSE(r.has_action("blocked"));
    EXPECT_EQ(text_of(r.problem.m_propositions),
              "dynamic mixed [] -> []\n"
              "dynamic mixed [] -> [flag]\n"
              "exec toggle [p] -> []\n"
              "dynamic toggle [] -> [-p]\n");
    // p is deleted, so it stays; q and done are goal atoms, kept although never reached.
    EXPECT_EQ(r.problem.m_fluents, (StringList{"done", "flag", "p", "q"}));
}

TEST(ReachabilityGrounding, ActionWithoutEffectLeftIsDropped)
{
    // Adding an atom that always holds changes nothing.
    Reached r(pddl_file("(:predicates (s) (g)) (:action noop :effect (s)) (:action win :effect (g))",
                        "(:init (and (s))) (:goal (g))"));
    EXPECT_FALSE(r.has_action("noop"));
    EXPECT_TRUE(r.has_action("win"));
}

TEST(ReachabilityGrounding, UncertainInitialAtomsStayFluents)
{
    // No action changes u, o1, o2 or v, but their initial value is not known.
    Reached r(pddl_file("(:predicates (u) (o1) (o2) (v) (w) (g))"
                        " (:action win :precondition (or (u) (v)) :effect (g))",
                        "(:init (and (unknown (u)) (oneof (o1) (o2)) (or (v) (not (w))))) (:goal (g))"));
    EXPECT_EQ(r.problem.m_fluents, (StringList{"g", "o1", "o2", "u", "v", "w"}));
    EXPECT_TRUE(r.has_action("win"));
}

TEST(ReachabilityGrounding, AtomOnlyAOneofMakesTrueIsKept)
{
    // key b is held in one initial state only; what it opens must stay.
    Reached r(pddl_file("(:requirements :strips :typing) (:types key door)"
                        " (:predicates (has ?k - key) (fits ?k - key ?d - door) (open ?d - door))"
                        " (:action unlock :parameters (?k - key ?d - door)"
                        "  :precondition (and (has ?k) (fits ?k ?d)) :effect (open ?d))",
                        "(:objects ka kb - key d1 d2 - door)"
                        " (:init (and (oneof (has ka) (has kb)) (fits ka d1) (fits kb d2)))"
                        " (:goal (open d2))"));
    EXPECT_TRUE(r.has_action("unlock_kb_d2"));
    EXPECT_TRUE(r.has_action("unlock_ka_d1"));
    EXPECT_FALSE(r.has_action("unlock_ka_d2"));
    EXPECT_EQ(r.problem.m_fluents, (StringList{"has_ka", "has_kb", "open_d1", "open_d2"}));
    EXPECT_EQ(init_atoms(r.problem), "has_ka has_kb true true ");
}

TEST(ReachabilityGrounding, DerivedAtomsFollowTheirBodies)
{
    // lit x holds when x is on; on b is never reached, so neither is lit b.
    Reached r(pddl_file("(:requirements :strips :derived-predicates) (:constants x y)"
                        " (:predicates (on ?l) (lit ?l) (g))"
                        " (:derived ?l (lit ?l) (on ?l))"
                        " (:action push :effect (on x)) (:action win :precondition (lit x) :effect (g))",
                        "(:init (and)) (:goal (g))"));
    EXPECT_EQ(r.problem.m_fluents, (StringList{"g", "lit_x", "on_x"}));
    EXPECT_EQ(text_of(r.problem.m_propositions),
              "static derived#0_x [on_x] -> [lit_x]\n"
              "dynamic push [] -> [on_x]\n"
              "exec win [lit_x] -> []\n"
              "dynamic win [] -> [g]\n");
}

TEST(ReachabilityGrounding, StaticFactsBoundUntypedParameters)
{
    // Without typing every object could fill every parameter: 6^3 bindings of
    // go; the static link facts and the reached positions leave two.
    Reached r(pddl_file("(:predicates (link ?x ?y) (at ?a ?x))"
                        " (:action go :parameters (?a ?x ?y) :precondition (and (at ?a ?x) (link ?x ?y))"
                        "  :effect (and (at ?a ?y) (not (at ?a ?x))))",
                        "(:objects r p1 p2 p3 q1 q2)"
                        " (:init (and (at r p1) (link p1 p2) (link p2 p3) (link q1 q2))) (:goal (at r p3))"));
    EXPECT_EQ(r.summary.m_actions_full, 216u);
    EXPECT_EQ(r.summary.m_actions_reached, 2u);
    EXPECT_EQ(r.problem.m_fluents, (StringList{"at_r_p1", "at_r_p2", "at_r_p3"}));
}

TEST(ReachabilityGrounding, KeptActionsHaveTheFullGroundingsLawsInItsOrder)
{
    // The kept actions touch no folded atom here (adj can collapse, so it is
    // not static): they are a subsequence of the full grounding's actions,
    // with the same laws.
    const std::string text = corridor("(at a) (or (at b) (seen d))", "(and (seen c) (not (at d)))");
    const std::string domain = text.substr(0, text.find("(define (problem"));
    const std::string problem = text.substr(domain.size());
    const std::string changing = domain.substr(0, domain.size() - 2) +
                                 " (:action collapse :parameters (?x ?y - cell) :precondition (adj ?x ?y)"
                                 "  :effect (not (adj ?x ?y))))\n";
    Reached pruned(changing + problem);
    Grounded full(changing + problem);
    std::size_t next = 0;
    for (const GroundAction& a : pruned.problem.m_actions) {
        while (next < full.problem.m_actions.size() && full.problem.m_actions[next].m_name != a.m_name)
            ++next;
        ASSERT_LT(next, full.problem.m_actions.size()) << a.m_name << " is missing or out of order";
    }
    common::PropositionList kept;
    for (const common::Proposition& law : full.problem.m_propositions)
        if (pruned.has_action(law.act_name))
            kept.push_back(law);
    EXPECT_EQ(text_of(pruned.problem.m_propositions), text_of(kept));
    for (const std::string& f : pruned.problem.m_fluents)
        EXPECT_EQ(full.problem.m_fluents.count(f), 1u) << f;
    EXPECT_LT(pruned.problem.m_actions.size(), full.problem.m_actions.size());
}

TEST(ReachabilityGrounding, AtomsOfAnotherTypeThanDeclaredAreAtoms)
{
    // at is declared over places and used over cities: read as written.
    Reached r(pddl_file("(:requirements :typing) (:types place city) (:predicates (at ?p - place))"
                        " (:action drive :parameters (?a ?b - city) :precondition (at ?a)"
                        " :effect (and (not (at ?a)) (at ?b)))",
                        "(:objects c0 c1 - city) (:init (and (at c0))) (:goal (at c1))"));
    EXPECT_EQ(r.problem.m_fluents, (StringList{"at_c0", "at_c1"}));
    EXPECT_TRUE(r.has_action("drive_c0_c1"));
}
