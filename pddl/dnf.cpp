/*
 * Ground formulas become sets of terms here, under two readings that differ in what an empty set
 * means. convertf_to_dnf, with dnf_conjunction and dnf_disjunction, takes it as no constraint and
 * keeps contradictory terms. standard_dnf, with standard_conjunction, takes it as false, takes a
 * single empty term as true, and drops contradictory products, so a set built for one reading must
 * not go to the other's combiners. Both converters work bottom-up: a finished subtree leaves one
 * value on a stack, and its and/or parent pops it. One-ofs are split by recursion, with negations
 * made on scratch copies so that the input stays unchanged.
 */
#include "pddl/dnf.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "pddl/walk.h"

using common::StringList;
using common::StringList2;

namespace pddl {

std::vector<const Formula*> oneof_alternatives(const Formula* oneof)
{
    // The test for an "unknown" needs at least two formulas in the inner or-chain. With a single
    // formula p the plain collection below already gives p and its negation.
    const Formula* chain = oneof->m_left;
    if (chain != nullptr && chain->m_type == OP_OR && chain->m_left != nullptr &&
        chain->m_left->m_type == OP_OR && chain->m_left->m_left != nullptr) {
        FormulaPool scratch;
        // The match is structural: or(p, q) is copied and negated to and(-p, -q), which must equal
        // the right operand node for node. The pointers returned are to the original nodes, so
        // they outlive the scratch pool.
        Formula* negated = copy_formula(chain->m_left, scratch);
        negated->negation();
        if (same_formula(negated, chain->m_right))
            return {chain->m_left, chain->m_right};
    }
    // The right operands along the or-chain, last first, then the innermost left one.
    std::vector<const Formula*> alts;
    // For or(or(or(null, a), b), c) this collects c, b, a, and the reversed ranges return a, b, c.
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
StringList2 split_dnf(const Formula* oneof, bool true_absorbs)
{
    const std::vector<const Formula*> alts = oneof_alternatives(oneof);
    std::vector<StringList2> negated;
    FormulaPool scratch;
    // Each negation is converted once here and then used in the case of every other alternative.
    for (const Formula* alt : alts) {
        Formula* c = copy_formula(alt, scratch);
        c->negation();
        negated.push_back(convertf_to_dnf(c, true, true_absorbs));
    }
    StringList2 result;
    for (std::size_t i = 0; i < alts.size(); ++i) {
        // For (oneof a b) the first case is {a} with {-b}, the second {b} with {-a}, giving {a,
        // -b} and {-a, b}. negated[j] is passed as a copy because later cases still need it.
        StringList2 term = convertf_to_dnf(alts[i], true, true_absorbs);
        for (std::size_t j = 0; j < alts.size(); ++j)
            if (j != i)
                term = dnf_conjunction(std::move(term), negated[j]);
        result = dnf_disjunction(std::move(result), std::move(term));
    }
    return result;
}

}  // namespace

StringList2 convertf_to_dnf(const Formula* f, bool split_oneof, bool true_absorbs)
{
    if (f == nullptr)
        return StringList2();
    // The DNF of every subtree done, in walk order; an and/or node combines
    // the values of its operands when it is left. With true_absorbs, holds
    // says of each value whether its subtree always holds.
    std::vector<StringList2> values;
    std::vector<char> holds;
    auto enter = [&](const Formula* n) {
        switch (n->m_type) {
        case OP_AND:
        case OP_OR:
            return Step::DESCEND;
        case OP_ATOM: {
            const bool equality = is_equality(n);
            // Each node that is not descended into must push exactly one entry on both stacks,
            // even when it contributes nothing, or its parent would pop another subtree's value.
            values.emplace_back();
            holds.push_back(true_absorbs && equality && equality_holds(n));
            if (!equality)
                values.back().insert(StringList{literal_name(n)});
            return Step::SKIP;
        }
        case OP_ONEOF:
            values.push_back(split_oneof ? split_dnf(n, true_absorbs) : StringList2());
            holds.push_back(false);
            return Step::SKIP;
        default:
            values.emplace_back();
            holds.push_back(false);
            return Step::SKIP;
        }
    };
    auto leave = [&](const Formula* n) {
        // A missing operand is the operator's neutral one: true for and, false for or.
        const bool is_and = n->m_type == OP_AND;
        StringList2 right;
        bool right_holds = is_and;
        // The right operand was finished last, so its value is on top. A missing operand pushed
        // nothing, hence nothing may be popped for it.
        if (n->m_right != nullptr) {
            right = std::move(values.back());
            right_holds = holds.back();
            values.pop_back();
            holds.pop_back();
        }
        StringList2 left;
        bool left_holds = is_and;
        if (n->m_left != nullptr) {
            left = std::move(values.back());
            left_holds = holds.back();
            values.pop_back();
            holds.pop_back();
        }
        // The value of an operand that always holds is empty, and dnf_conjunction returns the
        // other side for it, so a conjunction needs no special case. It always holds only if both
        // sides do.
        if (is_and) {
            values.push_back(dnf_conjunction(std::move(left), std::move(right)));
            holds.push_back(left_holds && right_holds);
        } else if (true_absorbs && (left_holds || right_holds)) {
            // For or(equal x x, p) the plain union would be {{p}}, demanding p although the
            // disjunction is already true. The empty value demands nothing, and the flag carries
            // the fact up to the parent.
            values.emplace_back();
            holds.push_back(true);
        } else {
            values.push_back(dnf_disjunction(std::move(left), std::move(right)));
            holds.push_back(false);
        }
    };
    walk(f, enter, NoHook(), leave);
    return std::move(values.back());
}

namespace {

// Whether term holds the complement of literal ("x" for "-x", "-x" for "x").
bool holds_complement(const StringList& term, const std::string& literal, std::string& probe)
{
    return term.count(complement_name(literal, probe)) != 0;
}

}  // namespace

// An empty operand is false and makes the result empty, since there are no pairs to form. Only
// literals of different operands are compared, so the terms within each operand must already be
// free of complementary pairs.
StringList2 standard_conjunction(StringList2 a, StringList2 b)
{
    if (a.size() < b.size())
        std::swap(a, b);
    std::string probe;
    auto extend = [&](StringList& t, const StringList& u) {
        // All of u is checked before anything is inserted. {a, b} with {-b, c} is rejected, while
        // {a, b} with {b, c} becomes {a, b, c}.
        for (const std::string& literal : u)
            if (holds_complement(t, literal, probe))
                return false;
        t.insert(u.begin(), u.end());
        return true;
    };
    StringList2 result;
    if (b.size() == 1) {
        // The common case of a conjunction chain: extend every term in place.
        const StringList& u = *b.begin();
        // Elements of a set cannot be changed in place, so each node is extracted, extended and
        // inserted under its new value. Terms that become equal collapse: {a} and {a, b} extended
        // by {b} leave one {a, b}.
        while (!a.empty()) {
            auto node = a.extract(a.begin());
            if (extend(node.value(), u))
                result.insert(std::move(node));
        }
        return result;
    }
    for (const StringList& t : a) {
        for (const StringList& u : b) {
            StringList product = t;
            if (extend(product, u))
                result.insert(std::move(product));
        }
    }
    return result;
}

namespace {

// The names of the atoms of f, positive.
void atom_names(const Formula* f, std::set<std::string>& names)
{
    walk(f, [&](const Formula* n) {
        if (n->m_type == OP_ATOM && !is_equality(n)) {
            std::string name = literal_name(n);
            names.insert(name[0] == '-' ? name.substr(1) : name);
        }
        return Step::DESCEND;
    });
}


// Exactly one alternative holds. With only_here (the atoms no other
// statement mentions), the closed world within the one-of too: each case
// denies those atoms that its alternative does not mention.
StringList2 standard_oneof(const Formula* oneof, const std::set<std::string>* only_here = nullptr)
{
    const std::vector<const Formula*> alts = oneof_alternatives(oneof);
    std::vector<StringList2> negated;
    FormulaPool scratch;
    for (const Formula* alt : alts) {
        Formula* c = copy_formula(alt, scratch);
        // negation() flips the copy but can leave not nodes below a double negation that it
        // removed, so negation_movein_all follows to push those down to the atoms.
        c->negation();
        negation_movein_all(c);
        negated.push_back(standard_dnf(c, true));
    }
    StringList2 result;
    for (std::size_t i = 0; i < alts.size(); ++i) {
        StringList2 term = standard_dnf(alts[i], true);
        // An empty term set is false and stays false, so the remaining conjunctions can be
        // skipped.
        for (std::size_t j = 0; j < alts.size() && !term.empty(); ++j)
            if (j != i)
                term = standard_conjunction(std::move(term), negated[j]);
        if (only_here != nullptr) {
            std::set<std::string> mentioned;
            atom_names(alts[i], mentioned);
            // Take the alternatives a and (and b c), with a, b and c all in only_here. The first
            // case starts as {a, -b} and {a, -c}; closed is {-b, -c}, and both become {a, -b, -c}.
            // If the alternative mentions every atom, closed is the empty term, which changes
            // nothing.
            StringList closed;
            for (const std::string& a : *only_here)
                if (mentioned.count(a) == 0)
                    closed.insert("-" + a);
            term = standard_conjunction(std::move(term), StringList2{closed});
        }
        result.merge(term);
    }
    return result;
}

}  // namespace

StringList2 standard_dnf(const Formula* f, bool split_oneof)
{
    // One empty term is true and no term is false. Swapping the two would invert the result of
    // every and/or above.
    const StringList2 truth{StringList()};
    if (f == nullptr)
        return truth;
    std::vector<StringList2> values;
    auto enter = [&](const Formula* n) {
        switch (n->m_type) {
        case OP_AND:
        case OP_OR:
            return Step::DESCEND;
        case OP_ATOM:
            if (is_equality(n))
                values.push_back(equality_holds(n) ? truth : StringList2());
            else
                values.push_back(StringList2{StringList{literal_name(n)}});
            return Step::SKIP;
        case OP_ONEOF:
            values.push_back(split_oneof ? standard_oneof(n) : truth);
            return Step::SKIP;
        case OP_EXIST:
            values.emplace_back();  // over no object
            return Step::SKIP;
        case OP_NOT: {
            // A negation not moved in: the DNF of its operand's negation.
            FormulaPool scratch;
            Formula* negated = copy_formula(n->m_left, scratch);
            // A missing operand counts as true, like a null formula, so its negation is false.
            if (negated == nullptr) {
                values.emplace_back();
                return Step::SKIP;
            }
            negated->negation();
            negation_movein_all(negated);
            values.push_back(standard_dnf(negated, split_oneof));
            return Step::SKIP;
        }
        default:
            values.push_back(truth);
            return Step::SKIP;
        }
    };
    auto leave = [&](const Formula* n) {
        const bool is_and = n->m_type == OP_AND;
        // A missing operand starts as the neutral value: true for an and, false for an or.
        StringList2 right = is_and ? truth : StringList2();
        if (n->m_right != nullptr) {
            right = std::move(values.back());
            values.pop_back();
        }
        StringList2 left = is_and ? truth : StringList2();
        if (n->m_left != nullptr) {
            left = std::move(values.back());
            values.pop_back();
        }
        if (is_and) {
            // The sizes are multiplied before any pairing, so the limit counts pairs, including
            // those that would be dropped or coincide. 1000 by 1000 terms passes, 1000 by 1001
            // throws.
            if (left.size() * right.size() > MAX_DNF_PRODUCTS)
                throw DnfTooLarge();
            values.push_back(standard_conjunction(std::move(left), std::move(right)));
        } else if (left.contains(StringList()) || right.contains(StringList())) {
            values.push_back(truth);  // an operand that always holds absorbs the others
        } else {
            left.merge(right);
            values.push_back(std::move(left));
        }
    };
    walk(f, enter, NoHook(), leave);
    return std::move(values.back());
}


// Nested ands are flattened into one list of statements, which are conjoined one after another
// starting from true. An atom's count is the number of statements that mention it, because
// atoms[k] is a set and repeats within a statement count once.
StringList2 standard_initial_dnf(const Formula* init)
{
    std::vector<const Formula*> statements;
    walk(init, [&](const Formula* n) {
        if (n->m_type == OP_AND)
            return Step::DESCEND;
        statements.push_back(n);
        return Step::SKIP;
    });
    std::vector<std::set<std::string>> atoms(statements.size());
    std::map<std::string, int> statements_of;
    for (std::size_t k = 0; k < statements.size(); ++k) {
        atom_names(statements[k], atoms[k]);
        for (const std::string& a : atoms[k])
            ++statements_of[a];
    }
    StringList2 result{StringList()};
    for (std::size_t k = 0; k < statements.size() && !result.empty(); ++k) {
        const Formula* s = statements[k];
        if (s->m_type != OP_ONEOF) {
            result = standard_conjunction(std::move(result), standard_dnf(s, true));
            continue;
        }
        // With (oneof a b) and (oneof b c), the first statement owns only a and the second only c.
        // The shared b is not closed by either, since the other statement may make it true.
        std::set<std::string> only_here;
        for (const std::string& a : atoms[k])
            if (statements_of[a] == 1)
                only_here.insert(a);
        StringList2 cases = standard_oneof(s, &only_here);
        result = standard_conjunction(std::move(result), std::move(cases));
    }
    return result;
}

// Merging moves nodes instead of copying them, and the swap makes the smaller set the one that is
// moved. An empty operand adds nothing, so the other one is the result.
StringList2 dnf_disjunction(StringList2 a, StringList2 b)
{
    if (a.size() < b.size())
        std::swap(a, b);
    a.merge(b);
    return a;
}

// Returning the other operand when one is empty is what makes the empty DNF neutral here, where
// standard_conjunction would give false. Complements are not checked either: {a} with {-a} yields
// the term {-a, a}.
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
