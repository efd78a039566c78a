/*
 * Keeps states and belief states in hash sets keyed by content, so inserting a repeat finds the
 * earlier one. Members must be interned before their belief state is added: belief states are
 * compared by member pointers, and equal but separate State objects would make a repeat look new.
 */
#include "dnfplan/belief/state_table.h"

#include <algorithm>

namespace dnf {

StateTable::~StateTable()
{
    for (State* s : m_states)
        delete s;
}

State* StateTable::intern(State* s)
{
    if (s->is_allocated())
        return s;
    auto [it, inserted] = m_states.insert(s);
    if (inserted) {
        s->set_allocated();
        return s;
    }
    // The set kept its earlier entry, so the caller's pointer dangles from here and only the
    // returned one may be used.
    delete s;
    return *it;
}

CStateTable::~CStateTable()
{
    for (CState* cs : m_cstates)
        if (cs != m_root)
            delete cs;
}

void CStateTable::add_root(CState* root)
{
    m_root = root;
    m_cstates.insert(root);
}

CState* CStateTable::add(std::unique_ptr<CState> cs)
{
    if (!m_cstates.insert(cs.get()).second)
        return nullptr;
    return cs.release();
}

std::size_t CStateTable::Hash::operator()(const CState* cs) const
{
    std::size_t h = cs->size();
    for (const State* s : *cs->get_states())
        boost::hash_combine(h, s->get_serial());
    return h;
}

bool CStateTable::Equal::operator()(const CState* a, const CState* b) const
{
    return a->size() == b->size() &&
           std::equal(a->get_states()->begin(), a->get_states()->end(), b->get_states()->begin());
}

}  // namespace dnf
