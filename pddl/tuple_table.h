// Ids of tuples of ints under an int key, made on first sight: the ground
// atoms of the reachability grounder (key = predicate) and its schema
// bindings (key past the predicates) share one id space. Ids count up from 0
// in the order of first insertion, so every order derived from them is
// deterministic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pddl {

// Open addressing over flat arrays, so a lookup allocates nothing.
class TupleTable {
public:
    TupleTable();

    // The id of (key, args[0..n)), made when absent (fresh then says so).
    int insert(int key, const int* args, int n, bool& fresh);
    int key(int id) const { return m_key[id]; }
    const int* args(int id) const { return m_args.data() + m_begin[id]; }
    int arity(int id) const { return static_cast<int>(m_begin[id + 1] - m_begin[id]); }
    int size() const { return static_cast<int>(m_key.size()); }

private:
    static std::uint64_t hash(int key, const int* args, int n);
    bool same(int id, int key, const int* args, int n) const;
    void grow();

    std::vector<int> m_key;
    std::vector<int> m_args;
    std::vector<std::size_t> m_begin{0};
    std::vector<std::uint64_t> m_hashes;
    std::vector<int> m_slots;  // -1 for empty; the size is a power of two
};

}  // namespace pddl
