// States and belief states of dnfplan.
//
// A State is a partial state: the literals known to hold, as a bit set over
// all literal numbers. A state is either a temporary, owned by the successor
// computation that made it and changed only there, or interned: stored once
// per distinct literal set in the planner's StateTable (state_table.h), which
// owns it, shared by many belief states and never changed again. The goal
// cache is -1 until first read and never invalidated, so a state is complete
// before it is read.
//
// Every State gets a creation serial number (never reused). Belief states
// order their members by it, which is the order that addresses of a bump
// allocator would give; this makes output and tie-breaks the same on every
// machine.
//
// A CState is a belief state: a set of interned states plus what the search
// needs (heuristic caches, plan length, producing action and predecessor).
// It owns none of them.
#pragma once

#include "dnfplan/belief/literals.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstdint>
#include <queue>
#include <span>
#include <vector>

namespace dnf {

class Action;
class Domain;

// Pending effect literals: few per state, so held inline without an allocation.
using PendingLiterals = boost::container::small_vector<Literal, 8>;

class State {
public:
    // A new temporary holding the given literals, with no pending effects.
    State(const Domain* domain, const Bitset& literals);
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    bool holds(Literal l) const { return m_L.test(l); }
    // True when every literal of the list holds.
    bool includes(std::span<const Literal> literals) const;
    // True when other's literals are a subset of these: other subsumes this state.
    bool includes(const State* other) const { return other->m_L.is_subset_of(m_L); }
    // A goal clause (a disjunction) is satisfied when one of its literals holds.
    bool satisfies(const Literals* clause) const;
    void insert(std::span<const Literal> literals);
    void set(Literal l) { m_L.set(l); }

    // Whether every goal clause is satisfied; fills m_gd_sat on first call.
    bool goal_satisfied();
    void print() const;

    const Bitset& get_literals() const { return m_L; }
    const Bitset& get_gd_sat() const { return m_gd_sat; }
    std::uint64_t get_serial() const { return m_serial; }
    bool is_allocated() const { return m_allocated; }
    void set_allocated() { m_allocated = true; }

    // Pending effect literals of a successor computation, ascending and distinct.
    const PendingLiterals& get_ef() const { return m_EF; }
    void add_ef(std::span<const Literal> literals);
    void set_ef(const PendingLiterals& literals) { m_EF = literals; }
    void clear_ef() { m_EF.clear(); }
    // Makes every pending literal hold, in increasing order (the later of two
    // complementary literals wins).
    void apply_ef();

private:
    Bitset m_L;
    PendingLiterals m_EF;
    const Domain* m_domain;  // the goal clauses; not owned
    Bitset m_gd_sat;         // bit i: goal clause i is satisfied
    bool m_allocated = false;
    int m_gsatisfied = -1;
    std::uint64_t m_serial;
};

// Member order of belief states: creation order of the states.
struct StateSerialLess {
    bool operator()(const State* a, const State* b) const { return a->get_serial() < b->get_serial(); }
};

// The member set of a belief state: distinct states in creation order, kept
// as a sorted vector (sets are small, iterated far more often than changed,
// and new temporaries are the newest states, so they append).
class StateSet {
public:
    using iterator = std::vector<State*>::const_iterator;

    iterator begin() const { return m_items.begin(); }
    iterator end() const { return m_items.end(); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    // Adds s unless it is a member already; true when added.
    bool insert(State* s)
    {
        if (m_items.empty() || StateSerialLess()(m_items.back(), s)) {
            m_items.push_back(s);
            return true;
        }
        auto at = std::lower_bound(m_items.begin(), m_items.end(), s, StateSerialLess());
        if (*at == s)
            return false;
        m_items.insert(at, s);
        return true;
    }

    // Adds s, which the caller knows to be newer than every member.
    void append(State* s) { m_items.push_back(s); }
    void reserve(std::size_t n) { m_items.reserve(n); }
    // Adds states given in any order, possibly repeated or members already.
    void insert_all(const std::vector<State*>& states)
    {
        m_items.insert(m_items.end(), states.begin(), states.end());
        std::sort(m_items.begin(), m_items.end(), StateSerialLess());
        m_items.erase(std::unique(m_items.begin(), m_items.end()), m_items.end());
    }

private:
    std::vector<State*> m_items;
};

class CState {
public:
    CState() = default;

    // Runs the goal test on every member (filling each member's clause bits).
    bool goal_satisfied();
    // Goal clauses satisfied in every member; goal_satisfied must have run.
    int hvalue();
    // Sum over members of the squared number of unsatisfied clauses.
    int hgvalue();
    void print() const;
    // The actions from the initial belief state to this one, oldest first.
    void print_plan() const;
    // The actions from the initial belief state to this one, in order.
    std::vector<const Action*> plan() const;

    const StateSet* get_states() const { return &m_states; }
    StateSet* get_states() { return &m_states; }
    void insert(State* s) { m_states.insert(s); }
    std::size_t size() const { return m_states.size(); }

    int get_plan_length() const { return m_plan_length; }
    void set_plan_length(int length) { m_plan_length = length; }
    void set_action(const Action* action) { m_action = action; }
    void set_previous_cstate(const CState* previous) { m_previous_cstate = previous; }

private:
    StateSet m_states;
    int m_hvalue = -1;
    int m_hgvalue = -1;
    int m_plan_length = 0;
    const Action* m_action = nullptr;            // null for the initial belief state
    const CState* m_previous_cstate = nullptr;  // likewise
};

// Open-list order: more clauses satisfied everywhere first, then fewer
// states, then a smaller sum of squared shortfalls. Answers "a after b".
struct PriotizedCState {
    bool operator()(CState* a, CState* b) const;
};

using PriorityCStateQueue = std::priority_queue<CState*, std::vector<CState*>, PriotizedCState>;

}  // namespace dnf
