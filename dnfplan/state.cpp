/*
 * Implements single states as literal bitsets and belief states as collections of pointers to
 * them, with the tests, hashes and scores a best-first search needs. Goal results flow upwards:
 * State::goal_satisfied() records which clauses hold, and CState::hvalue() and hgvalue() combine
 * those records, so the goal test has to run on the states first. Hash, goal and heuristic values
 * are computed once and cached, with -1 meaning not yet known. Literals must therefore be final
 * before the first such query, since insert() and apply_ef() do not reset the caches.
 */
#include "state.h"

#include "action.h"
#include "planner.h"

#include <algorithm>
#include <iostream>

namespace {
// Source of the serials: both constructors below take the next number, so belief states can be
// ordered and hashed by creation order instead of by address.
std::uint64_t g_next_serial = 0;
}

State::State(Planner* planner)
    : m_L(planner->get_literal_count()), m_planner(planner), m_serial(g_next_serial++)
{
}

State::State(Planner* planner, const Bitset& literals)
    : m_L(literals), m_planner(planner), m_serial(g_next_serial++)
{
}

// True when at least one literal holds, as for a clause; an empty list gives false.
bool State::intersect(const Literals* literals) const
{
    for (Literal l : *literals)
        if (m_L.test(l))
            return true;
    return false;
}

// True when all the literals hold, as for a conjunction; an empty list gives true.
bool State::includes(const Literals* literals) const
{
    for (Literal l : *literals)
        if (!m_L.test(l))
            return false;
    return true;
}

bool State::includes(std::span<const Literal> literals) const
{
    for (Literal l : literals)
        if (!m_L.test(l))
            return false;
    return true;
}

void State::insert(std::span<const Literal> literals)
{
    for (Literal l : literals)
        m_L.set(l);
}

// Keeps m_EF sorted and free of duplicates: inserting 5 into {3, 8} gives {3, 5, 8}, and inserting
// it again changes nothing.
void State::add_ef(std::span<const Literal> literals)
{
    for (Literal l : literals) {
        auto at = std::lower_bound(m_EF.begin(), m_EF.end(), l);
        if (at == m_EF.end() || *at != l)
            m_EF.insert(at, l);
    }
}

// Clearing the complement before setting the literal keeps a fluent from being both true and
// false. If m_EF held both polarities, the larger literal would win, being applied last.
void State::apply_ef()
{
    for (Literal l : m_EF) {
        m_L.reset(complement(l));
        m_L.set(l);
    }
}

// Besides the verdict, the first call fills m_gd_sat with one bit per goal clause. A goal without
// clauses is satisfied.
bool State::goal_satisfied()
{
    const std::vector<Literals>* clauses = m_planner->get_gd();
    if (m_gsatisfied == -1) {
        m_gd_sat.clear();
        m_gd_sat.resize(clauses->size());
        m_gsatisfied = 0;
        for (std::size_t i = 0; i < clauses->size(); ++i) {
            if (satisfies(&(*clauses)[i])) {
                ++m_gsatisfied;
                m_gd_sat.set(i);
            }
        }
    }
    return static_cast<std::size_t>(m_gsatisfied) == clauses->size();
}

// Sums the squares of the one-based positions of the set bits: bits 0 and 2 give 1 + 9 = 10. The
// mask keeps the result within 0 to 16383, so it never equals the -1 marker.
int State::hash()
{
    if (m_hash == -1) {
        std::uint32_t h = 0;
        for (auto i = m_L.find_first(); i != Bitset::npos; i = m_L.find_next(i)) {
            const auto w = static_cast<std::uint32_t>(i + 1);
            h += w * w;
        }
        m_hash = static_cast<int>(h & 16383u);
    }
    return m_hash;
}

void State::print() const
{
    std::cout << "{";
    m_planner->print(m_L);
    std::cout << "}";
}

bool CState::operator<(const CState& other) const
{
    return std::lexicographical_compare(m_states.begin(), m_states.end(), other.m_states.begin(),
                                        other.m_states.end(), StateSerialLess());
}

// The loop does not stop at the first failing state, because the call also fills the clause bits
// that hvalue() and hgvalue() read from every state.
bool CState::goal_satisfied()
{
    bool all = true;
    for (State* s : m_states)
        if (!s->goal_satisfied())
            all = false;
    return all;
}

// Counts the goal clauses that hold in all the states: clause bits 110 and 011 share one clause,
// giving 1. An empty belief state scores 0, as there is no first state to start the intersection
// from.
int CState::hvalue()
{
    if (m_hvalue == -1 && m_states.empty()) {
        m_hvalue = 0;
    } else if (m_hvalue == -1) {
        auto it = m_states.begin();
        Bitset common = (*it)->get_gd_sat();
        for (++it; it != m_states.end(); ++it)
            common &= (*it)->get_gd_sat();
        m_hvalue = static_cast<int>(common.count());
    }
    return m_hvalue;
}

// Sums the squared number of unsatisfied clauses per state, so states missing 1 and 3 clauses give
// 1 + 9 = 10. Lower is better.
int CState::hgvalue()
{
    if (m_hgvalue == -1) {
        int sum = 0;
        for (const State* s : m_states) {
            const Bitset& sat = s->get_gd_sat();
            const int d = static_cast<int>(sat.size() - sat.count());
            sum += d * d;
        }
        m_hgvalue = sum;
    }
    return m_hgvalue;
}

std::size_t CStateHash::operator()(const CState* cs) const
{
    std::size_t h = cs->size();
    for (const State* s : *cs->get_states())
        boost::hash_combine(h, s->get_serial());
    return h;
}

// Compares state pointers, not contents, so equal states must be the same interned object and be
// listed in the same order.
bool CStateEqual::operator()(const CState* a, const CState* b) const
{
    return a->size() == b->size() &&
           std::equal(a->get_states()->begin(), a->get_states()->end(), b->get_states()->begin());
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

void CState::print_plan() const
{
    // Iterative: the chain of predecessors can be as long as the plan.
    std::vector<const Action*> actions;
    for (const CState* cs = this; cs; cs = cs->m_previous_cstate)
        if (cs->m_action)
            actions.push_back(cs->m_action);
    // The chain was walked from the last action back to the first, so it is printed in reverse.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it)
        std::cout << "\"" << (*it)->get_name() << "\" ";
}

// True when a ranks below b: fewer clauses holding everywhere, then more states, then a larger
// hgvalue().
bool PriotizedCState::operator()(CState* a, CState* b) const
{
    if (a->hvalue() != b->hvalue())
        return a->hvalue() < b->hvalue();
    if (a->size() != b->size())
        return a->size() > b->size();
    return a->hgvalue() > b->hgvalue();
}
