// The values and helpful actions of the three relaxed-plan heuristics,
// pinned on every belief state (or compiled state) reached breadth first
// from a fixture's initial state: dnfplan's relaxed plan under each way of
// combining members, approxplan's, and the one of the tag compilation. A row
// holds the number of states visited and a digest of the trace; a failure
// prints the trace, one state per line.
#include "approxplan/relaxed_plan.h"
#include "dnfplan/belief/dnf_converter.h"
#include "dnfplan/belief/progression.h"
#include "dnfplan/ff/relaxed_plan.h"
#include "dnfplan/tags/tag_heuristic.h"
#include "dnfplan/tags/tag_problem.h"
#include "tests/unit/approxplan/planner_fixture.h"
#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each trace loop counts a state when it is taken off the queue and stops after this many, leaving
// the rest of the queue unevaluated. A row pinned below 60, such as 31 or 4, therefore covers
// everything reachable. Changing the limit can change the rows pinned at 60.
const std::size_t LIMIT = 60;  // states visited per fixture

std::string example(const std::string& path)
{
    // A file that can't be opened gives an empty string here, not an error. SOURCE_ROOT comes from
    // the build, so the result doesn't depend on the working directory.
    std::ifstream in(std::string(SOURCE_ROOT) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::uint64_t digest(const std::string& text)
{
    // Each byte is xored in and then multiplied, so the digest depends on the order of the text as
    // well as its content. The arithmetic is unsigned and wraps modulo 2^64. Every pinned digest
    // depends on both constants, and an empty text returns this starting value.
    std::uint64_t h = 1469598103934665603ull;
    // unsigned char keeps bytes of 0x80 and above in 128..255 whether or not plain char is signed,
    // so digests agree across platforms.
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

struct Pinned {
    std::size_t states;
    std::uint64_t digest;
};

// Both checks are non-fatal, so one changed row doesn't hide the others. The message prints the
// state count before switching to hex, so the count is decimal and the digest is in the form the
// tables use.
void expect_pinned(const std::string& what, std::size_t states, const std::string& trace, Pinned pinned)
{
    EXPECT_EQ(states, pinned.states) << what;
    EXPECT_EQ(digest(trace), pinned.digest) << what << ": got " << states << " states, digest 0x" << std::hex
                                            << digest(trace) << "\n"
                                            << trace;
}

// ---- dnfplan

// Reasoning by cases and a static law, beside the example domains.
const char* const DNF_DUNK =
    "fluent armed, wet, lid, g;\n"
    "dunk causes -armed, wet if armed, lid;\n"
    "open causes lid;\n"
    "wash causes wet;\n"
    "impossible wash if armed;\n"
    "g if wet;\n"
    "initially armed | -armed;\n"
    "initially -g, -lid, -wet;\n"
    "goal -armed;\n"
    "goal g | lid;\n";

std::string dnf_trace(const std::string& text, dnf::Aggregate aggregate, std::size_t& visited)
{
    dnf::test::Fixture fx(text);
    dnf::Terms terms;
    dnf::DnfConverter converter(&fx.domain);
    EXPECT_TRUE(converter.DNF(fx.reader.get_init(), terms));
    dnf::CState init;
    for (auto it = terms.rbegin(); it != terms.rend(); ++it)
        init.insert(fx.states.intern(new dnf::State(&fx.domain, *it)));
    dnf::Progression progression(&fx.domain, &fx.states);
    dnf::CStateTable table;
    // With the root in the table, an action that leads back to the initial belief state should
    // count as a repeat and not be queued again. The table and the queue are given the address of
    // the local init, which is declared before them and so outlives both.
    table.add_root(&init);
    dnf::RelaxedPlan h(&fx.domain, aggregate);
    const dnf::ActionList& actions = *fx.domain.get_actions();
    std::deque<dnf::CState*> queue{&init};
    std::ostringstream out;
    for (visited = 0; !queue.empty() && visited < LIMIT; ++visited) {
        dnf::CState* cs = queue.front();
        queue.pop_front();
        // The two evaluations run left to right, and is_helpful below takes only an action index,
        // so its answer comes from what h holds after the second call. Keep the calls in this
        // order and ahead of the loop.
        out << h.evaluate(*cs) << " " << h.evaluate(*cs, true) << " [";
        for (std::size_t a = 0; a < actions.size(); ++a)
            if (h.is_helpful(a))
                out << " " << actions[a].get_name();
        out << " ]\n";
        // Successors are queued in the domain's action order, which fixes the order of later trace
        // lines and so the digest. A null result from the table means there is nothing new to
        // queue.
        for (const dnf::Action& action : actions)
            if (action.is_executable(cs))
                if (dnf::CState* next = table.add(progression.next_cstate(cs, &action)))
                    queue.push_back(next);
    }
    return out.str();
}

TEST(PinnedValues, DnfplanRelaxedPlan)
{
    struct Row {
        const char* name;
        std::string text;
        dnf::Aggregate aggregate;
        Pinned pinned;
    };
    // The way of combining members goes only to the heuristic, not to the progression, so rows on
    // the same example share a state count and differ at most in digest. The two dunk rows have
    // the same digest: on that fixture MAX and SUM give the same trace.
    const Row rows[] = {
        {"bomb max", example("examples/dnfplan/bomb.al"), dnf::Aggregate::MAX, {31, 0x70d5f8856ff32b0full}},
        {"bomb sum", example("examples/dnfplan/bomb.al"), dnf::Aggregate::SUM, {31, 0x57a2671a824288a7ull}},
        {"bomb joint", example("examples/dnfplan/bomb.al"), dnf::Aggregate::JOINT, {31, 0x3bbf3b0b4813fb67ull}},
        {"ring max", example("examples/dnfplan/ring.al"), dnf::Aggregate::MAX, {16, 0x49eefd001310a091ull}},
        {"ring sum", example("examples/dnfplan/ring.al"), dnf::Aggregate::SUM, {16, 0x507fd4484a18af69ull}},
        {"blocks max", example("examples/dnfplan/blocks.al"), dnf::Aggregate::MAX, {60, 0x231ea2c726b08dbaull}},
        {"blocks joint", example("examples/dnfplan/blocks.al"), dnf::Aggregate::JOINT, {60, 0x90b69da274420cebull}},
        {"dunk max", DNF_DUNK, dnf::Aggregate::MAX, {4, 0x37eb61e34b8e25bfull}},
        {"dunk sum", DNF_DUNK, dnf::Aggregate::SUM, {4, 0x37eb61e34b8e25bfull}},
    };
    for (const Row& row : rows) {
        std::size_t visited = 0;
        const std::string trace = dnf_trace(row.text, row.aggregate, visited);
        expect_pinned(row.name, visited, trace, row.pinned);
    }
}

// ---- dnfplan, the tag compilation

using dnf::Fluent;
using dnf::Word;

// The high bits of f pick the 64-bit word and the low six the bit: f = 70 sets bit 6 of word 1.
// There is no bounds check, so s must already be sized for every fluent.
void set_bit(std::vector<Word>& s, Fluent f) { s[f >> 6] |= Word{1} << (f & 63); }

// Sets K l and every K l/t once one factor's K l/t all hold.
void merge(const dnf::TagProblem& p, std::vector<Word>& s, dnf::Literal l)
{
    // A literal's own index serves as the fluent for K l, so this asks whether l is already known.
    if (dnf::holds(s.data(), l))
        return;
    // Each range is a contiguous run of fluents. With first = 10 and count = 2, fluents 10 and 11
    // must both hold for this factor to establish l.
    for (const dnf::TagRange& r : p.ranges(l)) {
        bool all = true;
        for (std::uint32_t k = 0; k < r.count && all; ++k)
            all = dnf::holds(s.data(), r.first + k);
        if (!all)
            continue;
        set_bit(s, l);
        // This fills the ranges of all the factors, not just the one that was complete, so no
        // later factor can add anything and the function returns.
        for (const dnf::TagRange& to : p.ranges(l))
            for (std::uint32_t k = 0; k < to.count; ++k)
                set_bit(s, to.first + k);
        return;
    }
}

std::vector<Word> successor(const dnf::TagProblem& p, const std::vector<Word>& from, const dnf::TagAction& action)
{
    // Conditions are read from the old state, never from next, so one effect of an action can't
    // trigger or block another effect of the same action.
    auto holds = [&from](Fluent f) { return dnf::holds(from.data(), f); };
    std::vector<Word> next = from;
    std::vector<Fluent> adds;
    std::vector<Fluent> dels;
    for (const dnf::TagEffect& e : action.effects) {
        // An effect fires when everything in when holds and nothing in unless does. An empty list
        // on either side doesn't prevent it.
        if (!std::all_of(e.when.begin(), e.when.end(), holds) || std::any_of(e.unless.begin(), e.unless.end(), holds))
            continue;
        adds.insert(adds.end(), e.add.begin(), e.add.end());
        dels.insert(dels.end(), e.del.begin(), e.del.end());
    }
    for (Fluent f : adds)
        set_bit(next, f);
    // Deletes are applied after adds, so a fluent that is both added and deleted ends up false.
    for (Fluent f : dels)
        next[f >> 6] &= ~(Word{1} << (f & 63));
    // Merging has to wait until the adds and deletes are settled, because it reads the tagged
    // fluents they change. Only the literals the action lists as touched are looked at.
    for (dnf::Literal l : action.touched)
        merge(p, next, l);
    return next;
}

std::string tag_trace(const std::string& text, std::size_t& visited)
{
    dnf::test::Fixture fx(text);
    dnf::TagProblem problem;
    std::string why;
    EXPECT_TRUE(problem.build(fx.domain, fx.reader.get_init(), why)) << why;
    // Rounds up to whole words: 64 fluents take one word, 65 take two.
    std::vector<Word> init((problem.fluent_count() + 63) / 64, 0);
    for (Fluent f : problem.init())
        set_bit(init, f);
    // No action has run yet to say which literals were touched, so the initial state is merged
    // over all of them.
    for (std::size_t l = 0; l < problem.literal_count(); ++l)
        merge(problem, init, static_cast<dnf::Literal>(l));
    dnf::TagHeuristic h(problem);
    std::set<std::vector<Word>> seen{init};
    std::deque<std::vector<Word>> queue{init};
    std::vector<std::uint32_t> helpful;
    std::ostringstream out;
    for (visited = 0; !queue.empty() && visited < LIMIT; ++visited) {
        const std::vector<Word> s = std::move(queue.front());
        queue.pop_front();
        const dnf::TagHeuristic::Values v = h.evaluate(s.data(), helpful);
        out << v.plan << " " << v.additive << " [";
        // Helpful actions are printed by number in the order evaluate returned them, so that order
        // is part of the digest. The other two traces walk the action list and print names
        // instead.
        for (std::uint32_t a : helpful)
            out << " " << a;
        out << " ]\n";
        for (const dnf::TagAction& action : problem.actions()) {
            if (!std::all_of(action.pre.begin(), action.pre.end(), [&s](Fluent f) { return dnf::holds(s.data(), f); }))
                continue;
            std::vector<Word> next = successor(problem, s, action);
            // insert copies next into seen, so it can still be moved into the queue afterwards.
            if (seen.insert(next).second)
                queue.push_back(std::move(next));
        }
    }
    return out.str();
}

TEST(PinnedValues, TagHeuristic)
{
    struct Row {
        const char* name;
        std::string text;
        Pinned pinned;
    };
    const Row rows[] = {
        {"bomb", example("examples/dnfplan/bomb.al"), {31, 0xaef3c4798980869bull}},
        {"ring", example("examples/dnfplan/ring.al"), {60, 0xbeec78b156d87a0ull}},
        {"blocks", example("examples/dnfplan/blocks.al"), {60, 0xebb38046c9cf97efull}},
        {"dunk", DNF_DUNK, {4, 0xcd166bad6992ee2bull}},
    };
    for (const Row& row : rows) {
        std::size_t visited = 0;
        const std::string trace = tag_trace(row.text, visited);
        expect_pinned(row.name, visited, trace, row.pinned);
    }
}

// ---- approxplan

// Conditional effects, a derived predicate and a goal reached two ways.
const std::string APPROX_CHAIN = pddl_test::pddl_file(
    "(:predicates (p) (q) (r) (g) (s) (u))"
    " (:derived (s) (r))"
    " (:action a :precondition (p) :effect (and (q) (when (u) (r))))"
    " (:action b :precondition (q) :effect (and (r) (not (p))))"
    " (:action c :precondition (and (q) (r)) :effect (g))"
    " (:action d :precondition (p) :effect (when (r) (and (g) (not (u)))))",
    "(:init (and (p) (oneof (u) (not (u))))) (:goal (and (g) (s)))");

std::string approx_trace(const std::string& text, common::Semantics semantics, std::size_t& visited)
{
    approx_test::BuiltProblem p(text, false, semantics);
    approx::RelaxedPlan h(p->actions(), p->static_laws(), p->literal_table().size(), p->goal());
    const approx::ActionList& actions = p->actions();
    // Belief states are compared by their text, not by pointer, so equal states held in different
    // objects count as one.
    std::set<std::string> seen{approx_test::text_of(*p, &p->init_cstate())};
    std::deque<const approx::CState*> queue{&p->init_cstate()};
    std::ostringstream out;
    for (visited = 0; !queue.empty() && visited < LIMIT; ++visited) {
        const approx::CState* cs = queue.front();
        queue.pop_front();
        // A view of the member pointers, not a copy; both heuristic calls below read the same
        // members.
        const std::span<approx::State* const> members(cs->get_states()->data(), cs->get_states()->size());
        out << h.evaluate(members) << " [";
        // Helpful actions need their own call here, after evaluate and before the is_helpful
        // queries.
        h.collect_helpful(members);
        for (std::size_t a = 0; a < actions.size(); ++a)
            if (h.is_helpful(a))
                out << " " << actions[a].get_name();
        out << " ]\n";
        for (const approx::Action& action : actions) {
            if (!action.is_executable(cs))
                continue;
            const approx::CState* next = p->next_cstate(cs, &action);
            if (seen.insert(approx_test::text_of(*p, next)).second)
                queue.push_back(next);
        }
    }
    return out.str();
}

TEST(PinnedValues, ApproxplanRelaxedPlan)
{
    struct Row {
        const char* name;
        std::string text;
        common::Semantics semantics;
        Pinned pinned;
    };
    // The pc and ph rows of blocks, and likewise of chain, pin the same count and digest: on these
    // fixtures the choice of semantics must leave the trace unchanged.
    const Row rows[] = {
        {"bomb pc", example("examples/approxplan/bomb-in-the-toilet.pddl"), common::PC, {7, 0x290de5ab8b1cf4e7ull}},
        {"blocks pc", example("examples/approxplan/blocks-unknown.pddl"), common::PC, {15, 0xf85fc503be8ed92bull}},
        {"blocks ph", example("examples/approxplan/blocks-unknown.pddl"), common::PH, {15, 0xf85fc503be8ed92bull}},
        {"chain pc", APPROX_CHAIN, common::PC, {4, 0x837922736f784e43ull}},
        {"chain ph", APPROX_CHAIN, common::PH, {4, 0x837922736f784e43ull}},
    };
    for (const Row& row : rows) {
        std::size_t visited = 0;
        const std::string trace = approx_trace(row.text, row.semantics, visited);
        expect_pinned(row.name, visited, trace, row.pinned);
    }
}

}  // namespace
