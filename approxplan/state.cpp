/*
 * Makes literal sets into states and sets of states into belief states, with the identity, goal
 * test, heuristic value and plan read from them. A literal set is closed under the static laws
 * before it becomes a state, and a hash table finds it again by content. Belief states refer to
 * states by pointer and compare and hash them by creation serial, so a member vector must pass
 * through normalise before it is hashed or stored. Back pointers between belief states form the
 * plan, which is read from the end and reversed.
 */
#include "approxplan/state.h"

#include <algorithm>
#include <cstdio>

#include "approxplan/planner.h"

namespace approx {

// One counter serves the states of every planner in the process, so serials give creation order
// but need not start at 0 for a given planner.
std::uint64_t State::s_next_serial = 0;

State::State(const Planner* planner, const LiteralBits& bits, std::pmr::memory_resource* resource)
    : m_L(bits, resource), m_planner(planner), m_serial(s_next_serial++)
{
}

bool State::close(LiteralBits& bits, const StaticLaws& laws)
{
    bool added = false;
    bool grew = !laws.empty();
    // A law may enable one listed before it, hence the repeated passes: with b->c before a->b and
    // only a known, pass one adds b, pass two adds c, and pass three adds nothing and ends the
    // loop. Literals are only added, so the loop terminates.
    while (grew) {
        grew = false;
        for (const Effect& law : laws) {
            if (!bits.includes(law.body_list()))
                continue;
            for (Literal l : law.head_list()) {
                if (!bits.contains(l)) {
                    bits.insert(l);
                    grew = true;
                }
            }
        }
        added = added || grew;
    }
    return added;
}

void StateTable::insert(State* s)
{
    // Keeps at least a quarter of the slots empty, which ends every probe. An empty table gets
    // 1024 slots; these take 768 states, and the 769th doubles them (4 * 769 > 3 * 1024).
    if (4 * (m_size + 1) > 3 * m_slots.size()) {
        // The new vector takes the old one's allocator because swapping pmr vectors requires equal
        // allocators.
        std::pmr::vector<Slot> old(std::max<std::size_t>(2 * m_slots.size(), 1024), Slot{0, nullptr},
                                   m_slots.get_allocator());
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.state != nullptr)
                place(slot);
    }
    place({s->hash_value(), s});
    ++m_size;
}

void StateTable::place(const Slot& slot)
{
    // The mask replaces a modulo only because the slot count is a power of two. No duplicate check
    // happens here.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = slot.hash & mask;
    while (m_slots[i].state != nullptr)
        i = (i + 1) & mask;
    m_slots[i] = slot;
}

std::size_t State::hash_value() const
{
    // The hash has its top bit cleared, so a computed value cannot be mistaken for the -1 marker.
    if (m_hash == -1)
        m_hash = static_cast<std::int64_t>(hash_of(m_L));
    return static_cast<std::size_t>(m_hash);
}

bool State::goal_satisfied()
{
    if (m_gsatisfied == -1) {
        bool holds = m_L.includes(m_planner->goal());
        // The goal is met by the main literal list or by any single alternative term in full.
        for (const Literals& term : m_planner->goal_terms())
            holds = holds || m_L.includes(term);
        m_gsatisfied = holds ? 1 : 0;
    }
    return m_gsatisfied == 1;
}

int State::hvalue()
{
    if (m_hvalue == -1) {
        int n = 0;
        for (Literal l : m_planner->closed_goal())
            if (m_L.contains(l))
                ++n;
        m_hvalue = n;
    }
    return m_hvalue;
}

void State::print() const
{
    const LiteralTable& names = m_planner->literal_table();
    std::fputc('{', stdout);
    bool first = true;
    m_L.for_each([&](Literal l) {
        if (!first)
            std::fputc(',', stdout);
        first = false;
        std::fputs(names.convert(l).c_str(), stdout);
    });
    std::fputc('}', stdout);
}

CState::CState(std::span<State* const> members, const CState* previous, const Action* action,
               std::pmr::memory_resource* resource)
    : m_states(members.begin(), members.end(), resource), m_plan_length(previous->m_plan_length + 1), m_action(action), m_previous_cstate(previous)
{
    // Computed now because print is const and shows only the stored value; it reads the first
    // member, so members must not be empty.
    hvalue();
}

std::size_t CState::hash_value() const
{
    if (m_hash == -1)
        m_hash = static_cast<std::int64_t>(hash_of(m_states));
    return static_cast<std::size_t>(m_hash);
}

std::size_t CState::hash_of(std::span<State* const> members)
{
    // The mixing depends on order, so equal member sets hash alike only when both are sorted by
    // serial.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const State* s : members) {
        h ^= s->get_serial();
        h *= 0x100000001b3ull;
    }
    return static_cast<std::size_t>(h & 0x7fffffffffffffffull);
}

void CState::insert(State* s)
{
    // Members usually arrive in ascending serial order, so look from the back.
    auto pos = m_states.end();
    while (pos != m_states.begin() && (*(pos - 1))->get_serial() > s->get_serial())
        --pos;
    // With serials 3, 7, 9 and a new 7, the scan steps back over 9 and stops just after 7, where a
    // repeat must sit.
    if (pos != m_states.begin() && *(pos - 1) == s)
        return;
    m_states.insert(pos, s);
}

void CState::normalise(std::vector<State*>& scratch)
{
    auto by_serial = [](const State* a, const State* b) { return a->get_serial() < b->get_serial(); };
    // The static buffer keeps its capacity between calls.
    if (!std::is_sorted(scratch.begin(), scratch.end(), by_serial)) {
        // Sorted by keys read once: a comparison then touches no state.
        static thread_local std::vector<std::pair<std::uint64_t, State*>> keyed;
        keyed.clear();
        for (State* s : scratch)
            keyed.emplace_back(s->get_serial(), s);
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t i = 0; i < keyed.size(); ++i)
            scratch[i] = keyed[i].second;
    }
    // Serials are unique, so repeats are adjacent and the same object.
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
}

bool CState::goal_satisfied()
{
    for (State* s : m_states)
        if (!s->goal_satisfied())
            return false;
    return true;
}

int CState::hvalue()
{
    // The first member has the lowest serial, so the oldest state alone decides the value.
    if (m_hvalue == -1)
        m_hvalue = m_states.front()->hvalue();
    return m_hvalue;
}

void CState::print() const
{
    std::fputs("<{", stdout);
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (i > 0)
            std::fputc(',', stdout);
        m_states[i]->print();
    }
    std::printf("},%d>", m_hvalue);
}

std::vector<const Action*> CState::plan() const
{
    std::vector<const Action*> actions;
    // The initial belief state has no action and contributes nothing.
    for (const CState* c = this; c != nullptr; c = c->m_previous_cstate)
        if (c->m_action != nullptr)
            actions.push_back(c->m_action);
    return {actions.rbegin(), actions.rend()};
}

void CState::print_plan() const
{
    std::vector<const CState*> chain;
    for (const CState* c = this; c != nullptr; c = c->m_previous_cstate)
        chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->m_action != nullptr)
            std::printf("%d: %s\n", (*it)->m_plan_length, (*it)->m_action->get_name().c_str());
}

}  // namespace approx
