#include "dnfplan/belief/dnf_converter.h"

#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <iterator>
#include <utility>

namespace dnf {

namespace {

// True when some fluent has both its literals in the term. The literals 2k
// and 2k+1 of a fluent always share a block, so whole blocks are tested at
// once: an even bit followed by its odd neighbour.
bool inconsistent(const Bitset& term)
{
    constexpr auto even_bits = static_cast<Bitset::block_type>(0x5555555555555555ULL);
    bool found = false;
    boost::to_block_range(term, boost::make_function_output_iterator([&found](Bitset::block_type b) {
        found = found || (b & (b >> 1) & even_bits) != 0;
    }));
    return found;
}

// Appends to f the DNF of the conjunction of lf and rf, sorted and without
// duplicates; what it consumes is erased from lf and rf.
void merge(Terms& lf, Terms& rf, Terms& f)
{
    std::vector<char> left_alive(lf.size(), 1);
    std::vector<char> right_alive(rf.size(), 1);

    // A left term that implies some right term is the product by itself.
    for (std::size_t i = 0; i < lf.size(); ++i) {
        for (std::size_t j = 0; j < rf.size(); ++j) {
            if (!right_alive[j] || !rf[j].is_subset_of(lf[i]))
                continue;
            if (rf[j] == lf[i])  // a subset with as many literals is the same term
                right_alive[j] = 0;
            left_alive[i] = 0;
            f.push_back(std::move(lf[i]));
            break;
        }
    }
    // Likewise a right term that properly implies a remaining left term.
    for (std::size_t j = 0; j < rf.size(); ++j) {
        if (!right_alive[j])
            continue;
        for (std::size_t i = 0; i < lf.size(); ++i) {
            if (left_alive[i] && lf[i].is_proper_subset_of(rf[j])) {
                right_alive[j] = 0;
                f.push_back(std::move(rf[j]));
                break;
            }
        }
    }
    // Products of what is left.
    for (std::size_t j = 0; j < rf.size(); ++j) {
        if (!right_alive[j])
            continue;
        for (std::size_t i = 0; i < lf.size(); ++i) {
            if (!left_alive[i])
                continue;
            Bitset product = rf[j] | lf[i];
            if (!inconsistent(product))
                f.push_back(std::move(product));
        }
    }
    // What was consumed is gone from both inputs.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lf.size(); ++i)
        if (left_alive[i])
            lf[kept++] = std::move(lf[i]);
    lf.resize(kept);
    kept = 0;
    for (std::size_t j = 0; j < rf.size(); ++j)
        if (right_alive[j])
            rf[kept++] = std::move(rf[j]);
    rf.resize(kept);

    std::sort(f.begin(), f.end());
    f.erase(std::unique(f.begin(), f.end()), f.end());
}

// True when the disjunction of lf and rf is recognised as a tautology: one
// side holds a one-literal term and the other the one-literal term of its
// complement. Both lists are sorted, so the one-literal terms of the shorter
// list are looked up in the longer one by binary search: a long "|" chain
// then costs no more than its length.
bool annul(const Terms& lf, const Terms& rf)
{
    const bool left_shorter = lf.size() < rf.size();
    const Terms& shorter = left_shorter ? lf : rf;
    const Terms& longer = left_shorter ? rf : lf;
    for (const Bitset& t : shorter) {
        const auto first = t.find_first();
        if (first == Bitset::npos || t.find_next(first) != Bitset::npos)
            continue;
        Bitset wanted(t.size());
        wanted.set(complement(static_cast<Literal>(first)));
        if (std::binary_search(longer.begin(), longer.end(), wanted))
            return true;
    }
    return false;
}

// The sorted, duplicate-free union of two sorted DNFs.
Terms sorted_union(Terms a, Terms b)
{
    if (a.size() < b.size())
        std::swap(a, b);
    // Few new terms (the usual step of a long "|" chain): insert them in place.
    if (b.size() <= 8) {
        for (Bitset& t : b) {
            auto at = std::lower_bound(a.begin(), a.end(), t);
            if (at == a.end() || *at != t)
                a.insert(at, std::move(t));
        }
        return a;
    }
    Terms both;
    both.reserve(a.size() + b.size());
    std::merge(std::make_move_iterator(a.begin()), std::make_move_iterator(a.end()),
               std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()),
               std::back_inserter(both));
    both.erase(std::unique(both.begin(), both.end()), both.end());
    return both;
}

// A size estimate over the formula: a literal counts 1, and `combine` joins
// the costs of an operator's two operands.
template <class Combine>
std::uint64_t tree_cost(const Node* root, Combine combine)
{
    struct CostVisitor {
        Combine combine;
        std::vector<std::uint64_t> values;

        bool literal(const Node&)
        {
            values.push_back(1);
            return true;
        }
        AfterLeft left_done(const Node&) { return AfterLeft::VISIT_RIGHT; }
        bool right_done(const Node& op)
        {
            const std::uint64_t right = values.back();
            values.pop_back();
            values.back() = combine(op.is_or(), values.back(), right);
            return true;
        }
    };
    CostVisitor visitor{combine, {}};
    walk(root, visitor);
    return visitor.values.back();
}

}  // namespace

// The conversion, operands first: each finished operand leaves its outcome
// on a stack, and an operator replaces its two operands' outcomes by its own.
// The budget is checked at every literal and operator.
class DnfConverter::Visitor {
public:
    explicit Visitor(DnfConverter* converter) : m_converter(converter) {}

    bool literal(const Node& node)
    {
        if (m_converter->timeout())
            return false;
        const Domain* domain = m_converter->m_domain;
        Outcome& outcome = m_outcomes.emplace_back(Outcome{true, {}});
        outcome.terms.emplace_back(domain->get_literal_count());
        outcome.terms.back().set(domain->ground(node.label));
        return true;
    }

    AfterLeft left_done(const Node& op)
    {
        if (m_converter->timeout())
            return AfterLeft::STOP;
        // A failed operand fails a conjunction without the other one.
        return m_outcomes.back().ok || op.is_or() ? AfterLeft::VISIT_RIGHT : AfterLeft::SKIP_RIGHT;
    }

    bool right_done(const Node& op)
    {
        if (m_converter->timeout())
            return false;
        Outcome right = std::move(m_outcomes.back());
        m_outcomes.pop_back();
        Outcome& result = m_outcomes.back();  // the left operand's, becoming the operator's
        if (op.is_or())
            disjoin(result, right);
        else
            conjoin(result, right);
        return true;
    }

    // The outcome of the whole formula, once the walk has finished.
    bool take_result(Terms& f)
    {
        f = std::move(m_outcomes.back().terms);
        return m_outcomes.back().ok;
    }

private:
    struct Outcome {
        bool ok;
        Terms terms;  // empty when not ok
    };

    // A failed side of "|" leaves the other side's outcome. A side that
    // always holds (the empty list) makes the disjunction always hold, and so
    // does a recognised tautology: both give the empty list (no constraint).
    static void disjoin(Outcome& result, Outcome& right)
    {
        if (!result.ok)
            result = std::move(right);
        else if (!right.ok)
            return;
        else if (result.terms.empty() || right.terms.empty() || annul(result.terms, right.terms))
            result.terms.clear();
        else
            result.terms = sorted_union(std::move(result.terms), std::move(right.terms));
    }

    // Called only when the left side succeeded. An empty side imposes
    // nothing: the other side stands.
    static void conjoin(Outcome& result, Outcome& right)
    {
        if (!right.ok) {
            result = Outcome{false, {}};
        } else if (result.terms.empty()) {
            result.terms = std::move(right.terms);
        } else if (!right.terms.empty()) {
            Terms product;
            merge(result.terms, right.terms, product);
            result.terms = std::move(product);
            result.ok = !result.terms.empty();
        }
    }

    DnfConverter* m_converter;
    std::vector<Outcome> m_outcomes;  // of the finished operands, innermost last
};

bool DnfConverter::DNF(const Node* root, Terms& f)
{
    m_giveup = false;
    m_t_start = std::clock();
    Visitor visitor(this);
    if (!walk(root, visitor))
        return false;
    return visitor.take_result(f);
}

bool DnfConverter::timeout()
{
    if (m_giveup)
        return true;
    // The processor clock is a system call; the budget is seconds, so a
    // sample every few calls is as good as every call.
    if (++m_timeout_calls % 64 != 0)
        return false;
    if (static_cast<double>(std::clock() - m_t_start) / CLOCKS_PER_SEC > m_time_limit) {
        m_giveup = true;
        return true;
    }
    return false;
}

std::int64_t DnfConverter::DNF_cost(const Node* root)
{
    return static_cast<std::int64_t>(tree_cost(root, [](bool is_or, std::uint64_t l, std::uint64_t r) {
        return is_or ? l + r : l * r;
    }));
}

std::int64_t DnfConverter::CNF_cost(const Node* root)
{
    return static_cast<std::int64_t>(tree_cost(root, [](bool is_or, std::uint64_t l, std::uint64_t r) {
        return is_or ? l * r : l + r;
    }));
}

}  // namespace dnf
