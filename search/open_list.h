// The open list of greedy best-first search with preferred operators.
//
// Every entry goes on a regular list; an entry reached by a preferred
// (helpful) action goes on a preferred list as well. With several values per
// entry (VALUES > 1) there is one such pair of lists per value, each ordered
// by its own key. A list is ordered by key, lowest first, then by the order
// of the pushes. pop() takes from the list that has been taken from least,
// counting turns; on a tie, the first in list order, which is value by value
// and, within a value, the preferred list first or last as the search asks.
// boost() gives every preferred list BOOST turns in hand: a search boosts
// each time it finds a new best value.
//
// The same entry may sit on several lists and come out more than once; which
// ones to skip (an expanded node, a successor met before) is the search's
// business. Entries are values: the list owns its copies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <queue>
#include <vector>

namespace search {

template <class Key, class Payload, std::size_t VALUES = 1>
class AlternationOpenList {
public:
    // Turns given to the preferred lists on each boost.
    static constexpr long BOOST = 1000;
    using Keys = std::array<Key, VALUES>;

    // With preferred_first, a preferred list wins a tie of turns against the
    // regular list of its value.
    explicit AlternationOpenList(bool preferred_first)
    {
        for (std::size_t k = 0; k < VALUES; ++k) {
            m_scan[2 * k] = 2 * k + (preferred_first ? PREFERRED : REGULAR);
            m_scan[2 * k + 1] = 2 * k + (preferred_first ? REGULAR : PREFERRED);
        }
    }

    // Queues payload under keys[k] on the lists of value k: the regular one,
    // and the preferred one when preferred.
    void push(const Keys& keys, const Payload& payload, bool preferred)
    {
        for (std::size_t k = 0; k < VALUES; ++k) {
            m_lists[2 * k + REGULAR].push({keys[k], m_age, payload});
            if (preferred)
                m_lists[2 * k + PREFERRED].push({keys[k], m_age, payload});
        }
        ++m_age;
    }
    // A single value's push.
    void push(const Key& key, const Payload& payload, bool preferred)
        requires(VALUES == 1)
    {
        push(Keys{key}, payload, preferred);
    }

    // Takes the next entry into payload; `preferred` tells whether it came
    // from a preferred list. False when every list is empty.
    bool pop(Payload& payload, bool& preferred)
    {
        std::size_t from = LISTS;
        for (std::size_t list : m_scan)
            if (!m_lists[list].empty() && (from == LISTS || m_turns[list] < m_turns[from]))
                from = list;
        if (from == LISTS)
            return false;
        payload = m_lists[from].top().payload;
        m_lists[from].pop();
        ++m_turns[from];
        preferred = from % 2 == PREFERRED;
        return true;
    }

    void boost()
    {
        for (std::size_t k = 0; k < VALUES; ++k)
            m_turns[2 * k + PREFERRED] -= BOOST;
    }

private:
    static constexpr std::size_t REGULAR = 0;
    static constexpr std::size_t PREFERRED = 1;
    static constexpr std::size_t LISTS = 2 * VALUES;

    struct Entry {
        Key key;
        std::uint64_t age;
        Payload payload;
    };
    // Priority-queue order, "a after b": the higher key, then the younger.
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const
        {
            if (b.key < a.key)
                return true;
            if (a.key < b.key)
                return false;
            return a.age > b.age;
        }
    };

    std::priority_queue<Entry, std::vector<Entry>, Later> m_lists[LISTS];
    long m_turns[LISTS] = {};  // entries taken from each list, less the boosts
    std::size_t m_scan[LISTS];  // the lists in tie order
    std::uint64_t m_age = 0;
};

}  // namespace search
