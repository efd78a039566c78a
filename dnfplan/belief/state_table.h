// The two tables that own what a run creates.
//
// StateTable interns states: one stored State per distinct literal set. It
// owns every state it stores and frees them with the table. A stored state is
// marked allocated and never changes again, so belief states can share it and
// compare members by identity.
//
// CStateTable records the belief states met by the search, to recognise a
// successor that was met before. It owns every belief state added with add();
// the root (the planner's initial belief state) is recorded but not owned.
#pragma once

#include "dnfplan/belief/state.h"

#include <boost/functional/hash.hpp>

#include <cstddef>
#include <memory>
#include <unordered_set>

namespace dnf {

class StateTable {
public:
    StateTable() = default;
    StateTable(const StateTable&) = delete;
    StateTable& operator=(const StateTable&) = delete;
    ~StateTable();

    // The stored state equal to s. An interned s is returned as it is; a new
    // temporary is stored; a temporary equal to a stored state is deleted.
    State* intern(State* s);
    std::size_t size() const { return m_states.size(); }

private:
    // A state is its literal set.
    struct Hash {
        std::size_t operator()(const State* s) const { return boost::hash<Bitset>()(s->get_literals()); }
    };
    struct Equal {
        bool operator()(const State* a, const State* b) const { return a->get_literals() == b->get_literals(); }
    };

    std::unordered_set<State*, Hash, Equal> m_states;
};

class CStateTable {
public:
    CStateTable() = default;
    CStateTable(const CStateTable&) = delete;
    CStateTable& operator=(const CStateTable&) = delete;
    ~CStateTable();

    // Records the root, which stays its owner's.
    void add_root(CState* root);
    // Takes cs and returns it when no equal belief state is recorded;
    // otherwise frees cs and returns null.
    CState* add(std::unique_ptr<CState> cs);
    std::size_t size() const { return m_cstates.size(); }

private:
    // A belief state is its member sequence (members are interned, so equal
    // members are the same object).
    struct Hash {
        std::size_t operator()(const CState* cs) const;
    };
    struct Equal {
        bool operator()(const CState* a, const CState* b) const;
    };

    std::unordered_set<CState*, Hash, Equal> m_cstates;
    const CState* m_root = nullptr;
};

}  // namespace dnf
