/*
 * Implements partial states and the belief states built from them. A successor computation
 * collects effects with add_ef and makes them hold with apply_ef. The goal test then records per
 * state which clauses hold, and the heuristics read those records, so CState::goal_satisfied must
 * run before hvalue and hgvalue. PriotizedCState ranks belief states by these cached values.
 */
#include "dnfplan/belief/state.h"

#include "dnfplan/belief/action.h"
#include "dnfplan/belief/domain.h"

#include <iostream>

namespace dnf {

namespace {
// Only ever increases, which lets StateSet append a new state without searching.
std::uint64_t g_next_serial = 0;
}

State::State(const Domain* domain, const Bitset& literals)
    : m_L(literals), m_domain(domain), m_serial(g_next_serial++)
{
}

bool State::includes(std::span<const Literal> literals) const
{
    for (Literal l : literals)
        if (!m_L.test(l))
            return false;
    return true;
}

bool State::satisfies(const Literals* clause) const
{
    for (Literal l : *clause)
        if (m_L.test(l))
            return true;
    return false;
}

// Complements are not cleared: split_effect passes only literals still open in the state, whose
// complements do not hold either.
void State::insert(std::span<const Literal> literals)
{
    for (Literal l : literals)
        m_L.set(l);
}

void State::add_ef(std::span<const Literal> literals)
{
    for (Literal l : literals) {
        auto at = std::lower_bound(m_EF.begin(), m_EF.end(), l);
        if (at == m_EF.end() || *at != l)
            m_EF.insert(at, l);
    }
}

// Clearing the complement first keeps a fluent from being both true and false. With 4 and 5
// pending, 5 is applied last and clears 4.
void State::apply_ef()
{
    for (Literal l : m_EF) {
        m_L.reset(complement(l));
        m_L.set(l);
    }
}

bool State::goal_satisfied()
{
    const std::vector<Literals>* clauses = m_domain->get_gd();
    if (m_gsatisfied == -1) {
        m_gd_sat.resize(clauses->size());
        m_gsatisfied = 0;
        for (std::size_t i = 0; i < clauses->size(); ++i) {
            if (satisfies(&(*clauses)[i])) {
                ++m_gsatisfied;
                m_gd_sat.set(i);
            }
        }
    }
    // Without goal clauses both sides are 0 and the goal counts as satisfied.
    return static_cast<std::size_t>(m_gsatisfied) == clauses->size();
}

void State::print() const
{
    std::cout << "{";
    dnf::print(m_L);
    std::cout << "}";
}

bool CState::goal_satisfied()
{
    // No early return on a failing member: the heuristics need the clause bits of every member.
    bool all = true;
    for (State* s : m_states)
        if (!s->goal_satisfied())
            all = false;
    return all;
}

int CState::hvalue()
{
    if (m_hvalue == -1 && m_states.empty()) {
        m_hvalue = 0;
    } else if (m_hvalue == -1) {
        // Intersects the members' clause bits: {0,1} and {1,2} share only clause 1, giving 1.
        auto it = m_states.begin();
        Bitset everywhere = (*it)->get_gd_sat();
        for (++it; it != m_states.end(); ++it)
            everywhere &= (*it)->get_gd_sat();
        m_hvalue = static_cast<int>(everywhere.count());
    }
    return m_hvalue;
}

int CState::hgvalue()
{
    if (m_hgvalue == -1) {
        int sum = 0;
        for (const State* s : m_states) {
            const Bitset& sat = s->get_gd_sat();
            // Squaring penalises uneven shortfalls: 1 and 3 give 10, 2 and 2 give 8.
            const int d = static_cast<int>(sat.size() - sat.count());
            sum += d * d;
        }
        m_hgvalue = sum;
    }
    return m_hgvalue;
}

void CState::print() const
{
    std::cout << "<{";
    bool first = true;
    for (const State* s : m_states) {
        if (!first)
            std::cout << ",";
        first = false;
        s->print();
    }
    std::cout << "}>";
}

std::vector<const Action*> CState::plan() const
{
    // Iterative: the chain of predecessors can be as long as the plan.
    std::vector<const Action*> actions;
    for (const CState* cs = this; cs; cs = cs->m_previous_cstate)
        if (cs->m_action)
            actions.push_back(cs->m_action);
    // The walk collected the newest action first.
    std::reverse(actions.begin(), actions.end());
    return actions;
}

void CState::print_plan() const
{
    for (const Action* action : plan())
        std::cout << "\"" << action->get_name() << "\" ";
}

// std::priority_queue pops its greatest element, so true means that a leaves the queue later.
// hgvalue is computed only when the first two criteria tie.
bool PriotizedCState::operator()(CState* a, CState* b) const
{
    if (a->hvalue() != b->hvalue())
        return a->hvalue() < b->hvalue();
    if (a->size() != b->size())
        return a->size() > b->size();
    return a->hgvalue() > b->hgvalue();
}

}  // namespace dnf
