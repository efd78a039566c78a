/*
 * Interns integer tuples: insert hashes key and arguments, probes the slots linearly, then returns
 * the id it meets or appends a new tuple. Slots hold ids only, while the arguments lie end to end
 * in m_args, delimited by m_begin. Growing rebuilds the slots alone, so ids stay valid.
 */
#include "pddl/tuple_table.h"

#include <algorithm>

namespace pddl {

TupleTable::TupleTable() : m_slots(1024, -1) {}

std::uint64_t TupleTable::hash(int key, const int* args, int n)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(key) + 1);
    for (int i = 0; i < n; ++i) {
        h ^= static_cast<std::uint32_t>(args[i]);
        h *= 0x100000001B3ull;
        h ^= h >> 29;
    }
    return h ^ (h >> 32);
}

bool TupleTable::same(int id, int key, const int* args, int n) const
{
    if (m_key[id] != key || arity(id) != n)
        return false;
    const int* mine = this->args(id);
    return std::equal(mine, mine + n, args);
}

int TupleTable::insert(int key, const int* args, int n, bool& fresh)
{
    const std::uint64_t h = hash(key, args, n);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const int id = m_slots[i];
        if (id < 0) {
            const int made = static_cast<int>(m_key.size());
            m_key.push_back(key);
            // args must not point into this table, as a result of args(id) does: a vector cannot
            // insert its own range.
            m_args.insert(m_args.end(), args, args + n);
            m_begin.push_back(m_args.size());
            m_hashes.push_back(h);
            m_slots[i] = made;
            // Staying at most half full guarantees the empty slot that ends a probe; the 513th
            // tuple turns 1024 slots into 2048.
            if (2 * m_key.size() > m_slots.size())
                grow();
            fresh = true;
            return made;
        }
        if (m_hashes[id] == h && same(id, key, args, n)) {
            fresh = false;
            return id;
        }
    }
}

void TupleTable::grow()
{
    std::vector<int> slots(2 * m_slots.size(), -1);
    const std::size_t mask = slots.size() - 1;
    for (int id = 0; id < size(); ++id) {
        std::size_t i = m_hashes[id] & mask;
        while (slots[i] >= 0)
            i = (i + 1) & mask;
        slots[i] = id;
    }
    m_slots.swap(slots);
}

}  // namespace pddl
