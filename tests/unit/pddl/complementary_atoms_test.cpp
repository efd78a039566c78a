// Complementary atoms: which pairs are proven, on one small problem per rule.
// A pair found wrongly would make the translation mean another problem, so
// most rows are pairs that must not be found.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pddl/complementary_atoms.h"
#include "pddl/reachability_grounding.h"
#include "tests/unit/pddl/pddl_text.h"

using namespace pddl;
using namespace pddl_test;

namespace {

// A bomb that dunk disarms when armed; the actions are the test's own.
std::map<std::string, std::string> pairs_of(const std::string& actions, const std::string& init)
{
    auto reader = parse_text(pddl_file("(:requirements :strips :derived-predicates)"
                                       " (:predicates (armed) (safe) (wet) (dry) (seen) (done))" + actions,
                                       "(:init (and " + init + ")) (:goal (and (safe) (done)))"));
    ReachabilityGrounder grounder(*reader, std::cout);
    return complementary_atoms(grounder.grounding());
}

const std::string DUNK = " (:action dunk :effect (and (when (armed) (and (not (armed)) (safe))) (done)))";

struct Row {
    const char* what;
    std::string actions;
    std::string init;
    std::map<std::string, std::string> pairs;
};

}  // namespace

TEST(ComplementaryAtoms, ProvenPairsOnly)
{
    const std::map<std::string, std::string> merged{{"safe", "armed"}};
    const Row rows[] = {
        {"a two-atom one-of", DUNK, "(oneof (armed) (safe))", merged},
        {"a fact and a closed-world false atom", DUNK, "(armed)", merged},
        {"a fact and a denied atom", DUNK + " (:action arm :effect (and (armed) (not (safe))))",
         "(safe) (not (armed))", merged},
        {"both unknown", DUNK, "(unknown (armed)) (unknown (safe))", {}},
        {"both false", DUNK, "(seen)", {}},
        {"a one-of of three", DUNK, "(oneof (armed) (safe) (seen))", {}},
        {"an effect adds one without deleting the other", DUNK + " (:action arm :effect (armed))",
         "(oneof (armed) (safe))", {}},
        {"an effect deletes one without adding the other",
         DUNK + " (:action spill :effect (when (safe) (not (safe))))", "(oneof (armed) (safe))", {}},
        {"one is derived", DUNK + " (:derived (safe) (dry))", "(oneof (armed) (safe)) (dry)", {}},
        {"two pairs, each its own",
         DUNK + " (:action soak :effect (and (when (dry) (and (wet) (not (dry))))))",
         "(oneof (armed) (safe)) (dry)", {{"safe", "armed"}, {"wet", "dry"}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(pairs_of(row.actions, row.init), row.pairs) << row.what;
}
