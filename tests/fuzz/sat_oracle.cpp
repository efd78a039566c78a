// The fuzz target of the SAT plan check: reads an action-language domain,
// executes random action sequences (drawn from the file's bytes) on the
// belief states as `--brief` does, by parts and by the SAT check, and aborts
// when the SAT check's verdict differs from the check by parts' (both reason
// on complete states) or, where the check by parts agrees with the belief
// states, from theirs.
//
//   dnfplan_sat_oracle DOMAIN
//
// Inputs that are too large for the belief states to stay quick, or that the
// reader refuses, end the run normally.
#include "dnfplan/belief/dnf_converter.h"
#include "dnfplan/belief/domain.h"
#include "dnfplan/belief/progression.h"
#include "dnfplan/belief/state.h"
#include "dnfplan/belief/state_table.h"
#include "dnfplan/check/parts_check.h"
#include "dnfplan/check/sat_check.h"
#include "dnfplan/language/globals.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MAX_FLUENTS = 24;
constexpr std::size_t MAX_TERMS = 4096;
constexpr int SEQUENCES = 8;
constexpr int MAX_LENGTH = 6;

using Verdict = dnf::PartsCheck::Verdict;

// The verdict of the belief states, as `--brief` prints it.
Verdict by_belief_states(dnf::CState& init, dnf::Progression& progression, const std::vector<const dnf::Action*>& plan)
{
    Verdict verdict;
    std::vector<std::unique_ptr<dnf::CState>> passed;
    dnf::CState* current = &init;
    for (const dnf::Action* action : plan) {
        if (!action->is_executable(current))
            return verdict;
        passed.push_back(progression.next_cstate(current, action));
        current = passed.back().get();
        ++verdict.executed;
    }
    verdict.goal = current->goal_satisfied();
    return verdict;
}

bool same(const Verdict& a, const Verdict& b) { return a.executed == b.executed && a.goal == b.goal; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !std::freopen(argv[1], "r", stdin))
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint32_t seed = 2166136261u;
    for (unsigned char c : bytes)
        seed = (seed ^ c) * 16777619u;

    dnf::reader.read();
    dnf::Domain domain(&dnf::reader);
    domain.build_domain();
    domain.build_goal();
    const std::size_t literals = domain.get_literal_count();
    const dnf::ActionList& actions = *domain.get_actions();
    if (literals / 2 > MAX_FLUENTS || actions.empty())
        return 0;

    // The initial belief state, as the planner builds it.
    dnf::Terms terms;
    dnf::DnfConverter converter(&domain);
    if (!converter.DNF(dnf::reader.get_init(), terms) || terms.size() > MAX_TERMS)
        return 0;
    if (terms.empty() && literals >= 2) {
        terms.emplace_back(literals);
        terms.back().set(0);
        terms.emplace_back(literals);
        terms.back().set(1);
    }
    dnf::StateTable states;
    dnf::Progression progression(&domain, &states);
    dnf::CState init;
    for (auto it = terms.rbegin(); it != terms.rend(); ++it)
        init.insert(states.intern(new dnf::State(&domain, *it)));

    dnf::PartsCheck parts(domain, dnf::reader.get_init());
    dnf::SatCheck sat(domain, dnf::reader.get_init());
    std::mt19937 rng(seed);
    for (int k = 0; k < SEQUENCES; ++k) {
        std::vector<const dnf::Action*> plan(rng() % (MAX_LENGTH + 1));
        for (const dnf::Action*& a : plan)
            a = &actions[rng() % actions.size()];
        const Verdict belief = by_belief_states(init, progression, plan);
        Verdict by_parts;
        std::string why;
        if (!parts.run(plan, by_parts, why))
            continue;
        const Verdict by_sat = sat.check(plan, nullptr);
        if (same(by_parts, by_sat))
            continue;
        std::fprintf(stderr, "The SAT check differs from the check by parts on:");
        for (const dnf::Action* a : plan)
            std::fprintf(stderr, " %s", a->get_name().c_str());
        std::fprintf(stderr, "\n  belief states: %zu executed, goal %d\n  by parts: %zu executed, goal %d\n"
                     "  by SAT: %zu executed, goal %d\n", belief.executed, belief.goal, by_parts.executed,
                     by_parts.goal, by_sat.executed, by_sat.goal);
        std::abort();
    }
    return 0;
}
