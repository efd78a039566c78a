#include "dnf.h"

#include <utility>

#include "walk.h"

using common::StringList;
using common::StringList2;

namespace pddl {

std::vector<const Formula*> oneof_alternatives(const Formula* oneof)
{
    const Formula* chain = oneof->m_left;
    if (chain != nullptr && chain->m_type == OP_OR && chain->m_left != nullptr &&
        chain->m_left->m_type == OP_OR && chain->m_left->m_left != nullptr) {
        FormulaPool scratch;
        Formula* negated = copy_formula(chain->m_left, scratch);
        negated->negation();
        if (same_formula(negated, chain->m_right))
            return {chain->m_left, chain->m_right};
    }
    // The right operands along the or-chain, last first, then the innermost left one.
    std::vector<const Formula*> alts;
    const Formula* link = chain;
    while (link != nullptr && link->m_type == OP_OR) {
        if (link->m_right != nullptr)
            alts.push_back(link->m_right);
        link = link->m_left;
    }
    if (link != nullptr)
        alts.push_back(link);
    return {alts.rbegin(), alts.rend()};
}

namespace {

// Exactly one alternative holds: each alternative together with the negation
// of every other one. Recurses once per one-of nested in an alternative.
StringList2 split_dnf(const Formula* oneof)
{
    const std::vector<const Formula*> alts = oneof_alternatives(oneof);
    std::vector<StringList2> negated;
    FormulaPool scratch;
    for (const Formula* alt : alts) {
        Formula* c = copy_formula(alt, scratch);
        c->negation();
        negated.push_back(convertf_to_dnf(c, true));
    }
    StringList2 result;
    for (std::size_t i = 0; i < alts.size(); ++i) {
        StringList2 term = convertf_to_dnf(alts[i], true);
        for (std::size_t j = 0; j < alts.size(); ++j)
            if (j != i)
                term = dnf_conjunction(std::move(term), negated[j]);
        result = dnf_disjunction(std::move(result), std::move(term));
    }
    return result;
}

}  // namespace

StringList2 convertf_to_dnf(const Formula* f, bool split_oneof)
{
    if (f == nullptr)
        return StringList2();
    // The DNF of every subtree done, in walk order; an and/or node combines
    // the values of its operands when it is left.
    std::vector<StringList2> values;
    auto enter = [&](const Formula* n) {
        switch (n->m_type) {
        case OP_AND:
        case OP_OR:
            return Step::DESCEND;
        case OP_ATOM:
            values.emplace_back();
            if (!is_equality(n))
                values.back().insert(StringList{literal_name(n)});
            return Step::SKIP;
        case OP_ONEOF:
            values.push_back(split_oneof ? split_dnf(n) : StringList2());
            return Step::SKIP;
        default:
            values.emplace_back();
            return Step::SKIP;
        }
    };
    auto leave = [&](const Formula* n) {
        StringList2 right;
        if (n->m_right != nullptr) {
            right = std::move(values.back());
            values.pop_back();
        }
        StringList2 left;
        if (n->m_left != nullptr) {
            left = std::move(values.back());
            values.pop_back();
        }
        values.push_back(n->m_type == OP_AND ? dnf_conjunction(std::move(left), std::move(right))
                                             : dnf_disjunction(std::move(left), std::move(right)));
    };
    walk(f, enter, NoHook(), leave);
    return std::move(values.back());
}

StringList2 dnf_disjunction(StringList2 a, StringList2 b)
{
    if (a.size() < b.size())
        std::swap(a, b);
    a.merge(b);
    return a;
}

StringList2 dnf_conjunction(StringList2 a, StringList2 b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    if (a.size() < b.size())
        std::swap(a, b);  // conjunction is symmetric; fold the smaller side in
    StringList2 result;
    if (b.size() == 1) {
        // The common case of a conjunction chain: extend every term in place.
        const StringList& u = *b.begin();
        while (!a.empty()) {
            auto node = a.extract(a.begin());
            node.value().insert(u.begin(), u.end());
            result.insert(std::move(node));
        }
        return result;
    }
    for (const StringList& t : a) {
        for (const StringList& u : b) {
            StringList product = t;
            product.insert(u.begin(), u.end());
            result.insert(std::move(product));
        }
    }
    return result;
}

}  // namespace pddl
