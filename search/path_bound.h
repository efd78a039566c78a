// A bound on the length of the plans a search looks for, and the path
// lengths it takes to apply it.
//
// With bound N > 0 a search looks only for plans of fewer than N actions. A
// node at path length g that is not a goal needs at least one more action,
// so it is admitted only while g + 1 < N (the programs' heuristics are not
// admissible, so this is the lower bound there is for free). Every admitted
// node has g + 1 < N, so each of its successors has g < N: a goal among them
// is always taken. A node's path length is the one it was first met with,
// which is the path its plan gives back; a node first met too deep stays
// recorded by the space and is not met as new again, so a bounded search
// that ends without a plan proves nothing.
//
// With N = 0 there is no bound: nothing is stored (unless the search asks
// for the path lengths, as a weighted one does), and admit() is true after
// one comparison.
#pragma once

#include <cstddef>
#include <unordered_map>

namespace search {

template <class Node>
class PathBound {
public:
    // With `lengths`, the path lengths are kept also without a bound.
    explicit PathBound(std::size_t bound, bool lengths = false) : m_bound(bound), m_keep(bound > 0 || lengths) {}

    // The path length of an admitted node, and of its successors (0 when
    // none are kept).
    std::size_t length(Node node) const { return m_keep ? m_length.at(node) : 0; }
    std::size_t successor_length(Node node) const { return m_keep ? m_length.at(node) + 1 : 0; }

    // Whether a node that is not a goal, met first at path length `length`,
    // may lead to a plan under the bound; if so its length is kept.
    bool admit(Node node, std::size_t length)
    {
        if (!m_keep)
            return true;
        if (m_bound > 0 && length + 1 >= m_bound)
            return false;
        m_length.emplace(node, length);
        return true;
    }

private:
    std::size_t m_bound;
    bool m_keep;
    std::unordered_map<Node, std::size_t> m_length;  // of the admitted nodes
};

}  // namespace search
