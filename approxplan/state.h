// States and belief states of the approximation planner.
//
// A State is one set of literals known to hold, closed under the static
// laws. The planner interns every state it makes: one stored object per
// distinct literal set, owned by the planner and shared by pointer among
// belief states. A stored state never changes, so pointer identity is state
// identity. Every state takes the next creation serial, which orders the
// members of a belief state and so decides print order and which member
// gives the belief state its heuristic value.
//
// A CState is a belief state: its member states (by creation serial, without
// repeats) and the search bookkeeping. It does not own its states. The
// planner owns every belief state it makes.
//
// The storage of a stored state's literals and of a belief state's members
// comes from a memory resource, the planner's arena, which releases it all
// at once.
//
// Both tables (states, belief states) are hash tables: lookups only decide
// identity, never an order that shows in the output.
//
// Cached values (goal test, heuristic value, hash) are -1 until first read
// and are never reset; an object is complete before any of them is read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <queue>
#include <span>
#include <unordered_set>
#include <vector>

#include "approxplan/action.h"
#include "common/literal.h"
#include "approxplan/effect.h"
#include "approxplan/literal_bits.h"

namespace approx {

class Planner;

class State {
public:
    // A state holding the literals of bits, stored in resource; takes the next serial.
    State(const Planner* planner, const LiteralBits& bits,
          std::pmr::memory_resource* resource = std::pmr::get_default_resource());

    bool holds(Literal l) const { return m_L.contains(l); }

    // Adds the heads of the static laws whose bodies hold, pass after pass in
    // the order of the laws, until a pass adds nothing. True when it added a literal.
    static bool close(LiteralBits& bits, const StaticLaws& laws);
    // The hash of a state holding exactly the literals of bits.
    static std::size_t hash_of(const LiteralBits& bits)
    {
        return static_cast<std::size_t>(bits.hash() & 0x7fffffffffffffffull);
    }
    // Every goal literal holds (cached).
    bool goal_satisfied();
    // Number of literals that belong to the closed goal (cached).
    int hvalue();

    const LiteralBits* get_literals() const { return &m_L; }
    std::uint64_t get_serial() const { return m_serial; }
    // Hash of the literal set (cached).
    std::size_t hash_value() const;

    // "{" literal names joined by "," "}".
    void print() const;

private:
    LiteralBits m_L;
    const Planner* m_planner;
    int m_hvalue = -1;
    int m_gsatisfied = -1;
    mutable std::int64_t m_hash = -1;
    std::uint64_t m_serial;

    static std::uint64_t s_next_serial;
};

// The interned states, looked up by their literal sets; a bare literal set
// finds its state without a State being made for it. Open addressing with
// linear probing over slots that keep each state's hash beside it: a probe
// reads one slot and touches a state only when the hashes agree, which
// matters when successors are interned by the million.
class StateTable {
public:
    explicit StateTable(std::pmr::memory_resource* resource) : m_slots(resource) {}

    // The state holding exactly the literals of bits; null when there is none.
    State* find(const LiteralBits& bits) const
    {
        if (m_slots.empty())
            return nullptr;
        const std::size_t hash = State::hash_of(bits);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.state == nullptr)
                return nullptr;
            if (slot.hash == hash && *slot.state->get_literals() == bits)
                return slot.state;
        }
    }
    // Adds s, whose literal set is not in the table yet.
    void insert(State* s);

private:
    struct Slot {
        std::size_t hash;
        State* state;  // null: empty
    };
    void place(const Slot& slot);

    std::pmr::vector<Slot> m_slots;  // a power of two of them, at most three quarters used
    std::size_t m_size = 0;
};

class CState {
public:
    using Members = std::pmr::vector<State*>;

    // An empty belief state; members come with insert.
    CState() = default;
    // The belief state with the members of a normalised vector, stored in
    // resource, reached from previous by action; its heuristic value is computed.
    CState(std::span<State* const> members, const CState* previous, const Action* action,
           std::pmr::memory_resource* resource = std::pmr::get_default_resource());

    // Whether the belief state has exactly these members.
    bool has_members(std::span<State* const> members) const
    {
        return std::equal(m_states.begin(), m_states.end(), members.begin(), members.end());
    }
    // Hash of the member identities (cached).
    std::size_t hash_value() const;
    // The hash of a belief state with exactly these members.
    static std::size_t hash_of(std::span<State* const> members);

    // Adds a member; a state already present is not added again.
    void insert(State* s);
    // Sorts the scratch vector by creation serial and drops repeats, so that
    // it holds the members of a belief state.
    static void normalise(std::vector<State*>& scratch);
    const Members* get_states() const { return &m_states; }
    bool empty() const { return m_states.empty(); }

    // Every member satisfies the goal (true for an empty belief state).
    bool goal_satisfied();
    // The heuristic value of the first member (cached); needs a member.
    int hvalue();

    // "<{" members "}," heuristic value ">", without a line end; a value
    // never computed prints as -1.
    void print() const;
    // One line "N: action" per action, from the first to this one.
    void print_plan() const;
    // The actions from the initial belief state to this one, in order.
    std::vector<const Action*> plan() const;

    int get_plan_length() const { return m_plan_length; }

private:
    Members m_states;  // ascending creation serial
    int m_hvalue = -1;
    mutable std::int64_t m_hash = -1;
    int m_plan_length = 0;
    const Action* m_action = nullptr;
    const CState* m_previous_cstate = nullptr;
};

// Duplicate detection of the search looks belief states up by their members.
// A normalised member vector finds its belief state without a CState being made for it.
class CStateHash {
public:
    using is_transparent = void;
    std::size_t operator()(const CState* c) const { return c->hash_value(); }
    std::size_t operator()(const std::vector<State*>& members) const { return CState::hash_of(members); }
};

class CStateEqual {
public:
    using is_transparent = void;
    bool operator()(const CState* a, const CState* b) const { return a->has_members(*b->get_states()); }
    bool operator()(const std::vector<State*>& a, const CState* b) const { return b->has_members(a); }
    bool operator()(const CState* a, const std::vector<State*>& b) const { return a->has_members(b); }
};

using CStateTable = std::pmr::unordered_set<CState*, CStateHash, CStateEqual>;

// The open list puts the belief state with the larger heuristic value first.
class PriotizedCState {
public:
    bool operator()(CState* a, CState* b) const { return a->hvalue() < b->hvalue(); }
};

using PriorityCStateQueue = std::priority_queue<CState*, std::vector<CState*>, PriotizedCState>;

}  // namespace approx
