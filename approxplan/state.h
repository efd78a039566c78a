// States and belief states of the approximation planner.
//
// A State is one set of literals known to hold. It is built, closed under the
// static laws and then interned in the planner's state table; only the
// interned object is shared among belief states, and it is never changed
// again, so pointer identity is state identity. Every construction takes the
// next creation serial, which orders the members of a belief state and so
// decides print order and which member gives the belief state its heuristic
// value.
//
// Both tables (states, belief states) are hash sets: lookups only decide
// identity, never an order that shows in the output.
//
// A CState is a belief state: its member states (by creation serial, without
// repeats) and the search bookkeeping. It does not own its states.
//
// Cached values (goal test, heuristic value) are -1 until first read and are
// never reset; an object is complete before any of them is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <queue>
#include <set>
#include <unordered_set>
#include <vector>

#include "action.h"
#include "define.h"
#include "literal_bits.h"

class Planner;
class Action;

class State {
public:
    // An empty state sized for the planner's literals; takes the next serial.
    explicit State(const Planner* planner);
    // A state holding the literals of bits; takes the next serial.
    State(const Planner* planner, const LiteralBits& bits);

    // Lexicographic order of the ascending literal sequences.
    bool operator<(const State& s) const { return m_L < s.m_L; }

    bool holds(Literal l) const { return m_L.contains(l); }
    // Every literal of ls holds (true for an empty set).
    bool includes(const Literals* ls) const { return m_L.includes(*ls); }
    // Some literal of ls holds.
    bool intersect(const Literals* ls) const { return m_L.intersects(*ls); }

    void add(Literal l) { m_L.insert(l); }
    void add(const Literals* ls) { m_L.insert_all(*ls); }

    // Adds the heads of the static laws whose bodies hold, pass after pass in
    // the order of the laws, until a pass adds nothing. True when it added a literal.
    bool closure();
    // The same closure on a bare literal set.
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
    LiteralBits* get_literals() { return &m_L; }
    std::uint64_t get_serial() const { return m_serial; }
    // Hash of the literal set (cached; read only once the state is complete).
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

class StateComp {
public:
    bool operator()(const State* a, const State* b) const { return *a < *b; }
};

// Interning looks states up by their literal sets; a bare literal set finds
// its state without a State being made for it.
class StateHash {
public:
    using is_transparent = void;
    std::size_t operator()(const State* s) const { return s->hash_value(); }
    std::size_t operator()(const LiteralBits& bits) const { return State::hash_of(bits); }
};

class StateEqual {
public:
    using is_transparent = void;
    bool operator()(const State* a, const State* b) const { return *a->get_literals() == *b->get_literals(); }
    bool operator()(const LiteralBits& a, const State* b) const { return a == *b->get_literals(); }
    bool operator()(const State* a, const LiteralBits& b) const { return *a->get_literals() == b; }
};

using StateTable = std::unordered_set<State*, StateHash, StateEqual>;

class CState {
public:
    CState() = default;

    // Lexicographic order of the member sequences by state identity.
    bool operator<(const CState& c) const;
    bool operator==(const CState& c) const { return m_states == c.m_states; }
    // Hash of the member identities (cached; read once the members are complete).
    std::size_t hash_value() const;
    // The hash of a belief state with exactly these members.
    static std::size_t hash_of(const std::vector<State*>& members);

    // Adds a member; a state already present is not added again.
    void insert(State* s);
    // Sorts the scratch vector by creation serial and drops repeats, so that
    // it holds the members of a belief state.
    static void normalise(std::vector<State*>& scratch);
    // Makes the states of a normalised vector the members.
    void assign(const std::vector<State*>& members) { m_states.assign(members.begin(), members.end()); }
    const std::vector<State*>* get_states() const { return &m_states; }
    bool empty() const { return m_states.empty(); }

    // Every member satisfies the goal (true for an empty belief state).
    bool goal_satisfied();
    // The heuristic value of the first member (cached); needs a member.
    int hvalue();

    // "<{" members "}," heuristic value ">", without a line end.
    void print() const;
    // One line "N: action" per action, from the first to this one.
    void print_plan() const;

    int get_plan_length() const { return m_plan_length; }
    void set_plan_length(const int& length) { m_plan_length = length; }
    const Action* get_action() const { return m_action; }
    void set_action(const Action* action) { m_action = action; }
    const CState* get_previous_cstate() const { return m_previous_cstate; }
    void set_previous_cstate(const CState* previous) { m_previous_cstate = previous; }

private:
    std::vector<State*> m_states;  // ascending creation serial
    int m_hvalue = -1;
    mutable std::int64_t m_hash = -1;
    int m_plan_length = 0;
    const Action* m_action = nullptr;
    const CState* m_previous_cstate = nullptr;
};

class CStateComp {
public:
    bool operator()(const CState* a, const CState* b) const { return *a < *b; }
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
    bool operator()(const CState* a, const CState* b) const { return *a == *b; }
    bool operator()(const std::vector<State*>& a, const CState* b) const { return a == *b->get_states(); }
    bool operator()(const CState* a, const std::vector<State*>& b) const { return *a->get_states() == b; }
};

using CStateTable = std::unordered_set<CState*, CStateHash, CStateEqual>;

// The open list puts the belief state with the larger heuristic value first.
class PriotizedCState {
public:
    bool operator()(CState* a, CState* b) const { return a->hvalue() < b->hvalue(); }
};

using PriorityCStateQueue = std::priority_queue<CState*, std::vector<CState*>, PriotizedCState>;
