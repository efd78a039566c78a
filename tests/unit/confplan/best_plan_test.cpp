// Which plan the run keeps by cost, and the bounds and proofs that follow
// from the costs: a cheaper plan is shorter than the bound whatever its
// length, and a proof that no plan is shorter than N proves a plan of the
// least cost N steps can have the cheapest.
#include <gtest/gtest.h>

#include "confplan/action_costs.h"
#include "confplan/best_plan.h"

namespace {

// go costs 3, its twin hop 3 or 4 by the road, and the start is 1.
const char* const COSTS = R"(
(define (domain d) (:requirements :action-costs)
  (:predicates (at ?x) (road ?x ?y) (done))
  (:functions (total-cost) - number (length ?x ?y) - number)
  (:action go :parameters (?x) :precondition (at ?x) :effect (and (done) (increase (total-cost) 3)))
  (:action hop :parameters (?x ?y) :effect (and (at ?y) (increase (total-cost) (length ?x ?y)))))
(define (problem p) (:domain d) (:objects a b)
  (:init (at a) (= (length a b) 4) (= (length b a) 3) (= (total-cost) 1))
  (:goal (done)) (:metric minimize (total-cost)))
)";

struct Read {
    pddl::PddlText text;
    confplan::ActionCosts costs;
};

void read(Read& r, const std::string& source)
{
    pddl::InputError error;
    ASSERT_TRUE(r.text.append_text("costs.pddl", source, error)) << error.message;
    std::size_t domain = 0;
    std::size_t problem = r.text.after(0);
    ASSERT_EQ(r.costs.read(r.text, domain, problem, error), confplan::SOLVED) << error.where << error.message;
}

std::string all_text(const pddl::PddlText& text)
{
    std::string all;
    for (std::size_t i = 0; i < text.size(); i = text.after(i))
        all += text.item_text(i) + "\n";
    return all;
}

TEST(BestPlan, KeepsTheCheapestAndBoundsTheSearchForACheaperOne)
{
    Read r;
    read(r, COSTS);
    EXPECT_EQ(r.costs.cheapest_step(), 3u);
    confplan::BestPlan best("", &r.costs);
    std::string note;
    bool written = true;
    ASSERT_TRUE(best.offer({"m", {"(hop a b)", "(hop b a)", "(go a)"}, 3, false}, note, written));
    EXPECT_EQ(best.best().cost, 11u);  // 1 + 4 + 3 + 3
    // A cheaper plan's steps cost at most 9, each at least 3: fewer than 4 steps.
    EXPECT_EQ(best.bound(), 4u);
    EXPECT_EQ(best.measure(), "cost 11");
    EXPECT_FALSE(best.offer({"m", {"(hop a b)", "(hop b a)", "(hop a b)", "(go b)"}, 4, false}, note, written));
    EXPECT_TRUE(best.offer({"m", {"(go a)"}, 1, false}, note, written));
    EXPECT_EQ(best.cost_line(), "; cost = 4 (general cost)");
    EXPECT_EQ(best.bound(), 1u);  // at 4, only a plan without steps could be cheaper
    // Without the metric the shorter plan wins, and the cost is still told.
    Read unit;
    read(unit, std::string(COSTS).replace(std::string(COSTS).find("(:metric"), 31, ""));
    confplan::BestPlan shortest("", &unit.costs);
    ASSERT_TRUE(shortest.offer({"m", {"(hop a b)", "(go b)"}, 2, false}, note, written));
    EXPECT_FALSE(shortest.by_cost());
    EXPECT_EQ(shortest.bound(), 2u);
    EXPECT_EQ(shortest.cost_line(), "; cost = 8 (general cost)");
}

TEST(BestPlan, ProvesTheCheapestFromTheFewestSteps)
{
    Read r;
    read(r, COSTS);
    confplan::BestPlan best("", &r.costs);
    std::string note;
    bool written = true;
    ASSERT_TRUE(best.offer({"m", {"(hop b a)", "(go a)"}, 2, false}, note, written));  // 1 + 3 + 3
    EXPECT_FALSE(best.best_unless_shorter_than(1));  // a step of 3 could cost 4 in all
    EXPECT_TRUE(best.best_unless_shorter_than(2));   // every plan costs at least 1 + 2 * 3
}

TEST(ActionCosts, PlannersReadTheTextWithoutCostsAndWithTheirValuesAsFacts)
{
    Read r;
    read(r, COSTS);
    const std::string text = all_text(r.text.edited(r.costs.edits()));
    EXPECT_EQ(text.find("total-cost"), std::string::npos) << text;
    EXPECT_EQ(text.find(":functions"), std::string::npos) << text;
    EXPECT_NE(text.find("(:predicates (at ?x) (road ?x ?y) (done) (length-has-value ?x1 ?x2))"), std::string::npos)
        << text;
    EXPECT_NE(text.find(":precondition (and (length-has-value ?x ?y)) :effect (and (at ?y))"), std::string::npos)
        << text;
    EXPECT_NE(text.find("(:init (at a) (length-has-value a b) (length-has-value b a))"), std::string::npos) << text;
    std::uint64_t cost = 0;
    std::string reason;
    EXPECT_FALSE(r.costs.plan_cost({"(hop a a)"}, cost, reason));
    EXPECT_EQ(reason, "(length a a) has no value in :init, so the cost of (hop a a) is undefined");
}

}  // namespace
