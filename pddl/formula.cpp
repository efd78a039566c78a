/*
 * Formula trees are negated, copied, compared and named here, and repeated one-of alternatives are
 * removed. Negation and the moving in of not nodes rewrite nodes in place, so a caller that still
 * needs the original works on a copy from copy_formula. Copying and comparing follow the walk with
 * a stack of their own, which must stay in step with the order in which the walk enters nodes. The
 * naming functions read the arguments' bound values, so those must be set first.
 */
#include "pddl/formula.h"

#include <utility>
#include <vector>

#include "pddl/walk.h"

namespace pddl {

Formula::Formula(OperatorType op, TermList vars, Formula* left, Formula* right)
    : m_type(op), m_vars(std::move(vars)), m_left(left), m_right(right)
{
}

namespace {

// The node takes over every member of its operand; the operand node stays as it was.
void take_over_operand(Formula* f)
{
    // The pointer is kept locally because f->m_left is itself overwritten below. Afterwards f and
    // the old operand node share the same children, so later changes below f show through both.
    const Formula* operand = f->m_left;
    f->m_type = operand->m_type;
    f->m_vars = operand->m_vars;
    f->m_pred = operand->m_pred;
    f->m_args = operand->m_args;
    f->m_negated = operand->m_negated;
    f->m_left = operand->m_left;
    f->m_right = operand->m_right;
}

bool same_terms(const TermList& a, const TermList& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->m_name != j->m_name || i->m_value != j->m_value)
            return false;
    return true;
}

}  // namespace

// De Morgan in place: or(a, and(b, -c)) becomes and(-a, or(-b, c)).
void Formula::negation()
{
    walk(this, [](Formula* n) {
        switch (n->m_type) {
        case OP_AND:
        case OP_OR:
            n->m_type = n->m_type == OP_AND ? OP_OR : OP_AND;
            return Step::DESCEND;
        case OP_FORALL:
        case OP_EXIST:
            n->m_type = n->m_type == OP_FORALL ? OP_EXIST : OP_FORALL;
            return Step::DESCEND;
        case OP_NOT:
            // Removing the not is already the whole negation, so the walk must not go on into the
            // operand's children, which are now this node's own, and flip them as well.
            if (n->m_left != nullptr)
                take_over_operand(n);  // the double negation disappears
            return Step::SKIP;
        case OP_ATOM:
            n->m_negated = !n->m_negated;
            return Step::SKIP;
        case OP_WHEN:
        case OP_ONEOF:
            break;
        }
        return Step::SKIP;
    });
}

Formula* copy_formula(const Formula* from, FormulaPool& pool)
{
    // Where each copy goes, in the order the walk enters the originals: a
    // node's operand slots are pushed right first, so the left one is on top.
    Formula* root = nullptr;
    // The first copy lands in root and each later one in the operand field waiting for it. The
    // slots point into nodes already made, so the pool must not move its nodes.
    std::vector<Formula**> slots{&root};
    walk(from, [&](const Formula* src) {
        Formula* dst = pool.make();
        dst->m_type = src->m_type;
        dst->m_vars = src->m_vars;
        dst->m_pred = src->m_pred;
        dst->m_args = src->m_args;
        dst->m_negated = src->m_negated;
        *slots.back() = dst;
        slots.pop_back();
        // Only operands that exist get a slot, since the walk enters no node for a missing one; an
        // extra slot would put every later copy in the wrong place.
        if (src->m_right != nullptr)
            slots.push_back(&dst->m_right);
        if (src->m_left != nullptr)
            slots.push_back(&dst->m_left);
        return Step::DESCEND;
    });
    return root;
}

// Handles the outermost not on each path and goes no deeper: not(not(and(not a, b))) becomes
// and(not a, b), with the inner not still there. negation_movein_all goes on to and(-a, b).
void negation_movein(Formula* f)
{
    walk(f, [](Formula* n) {
        if (n->m_type != OP_NOT)
            return Step::DESCEND;
        if (n->m_left != nullptr) {
            take_over_operand(n);
            n->negation();
        }
        return Step::SKIP;
    });
}

void negation_movein_all(Formula* f)
{
    walk(f, [](Formula* n) {
        // One round may leave another not in the same node: for not(not(not a)) the first round
        // yields not a, and the second yields -a.
        while (n->m_type == OP_NOT && n->m_left != nullptr) {
            take_over_operand(n);
            n->negation();
        }
        return n->m_type == OP_ATOM ? Step::SKIP : Step::DESCEND;
    });
}

// Order matters: and(a, b) and and(b, a) differ. Variables and arguments must agree in both name
// and value.
bool same_formula(const Formula* a, const Formula* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    // The node of b that matches each node of a, in the order the walk enters them.
    std::vector<const Formula*> partners{b};
    return walk(a, [&](const Formula* x) {
        const Formula* y = partners.back();
        partners.pop_back();
        // Both nodes must have the same operands present. This keeps the stack of partners aligned
        // with the walk, so it cannot run empty while nodes of a remain.
        if (x->m_type != y->m_type || (x->m_left == nullptr) != (y->m_left == nullptr) ||
            (x->m_right == nullptr) != (y->m_right == nullptr))
            return Step::STOP;
        if (x->m_type == OP_ATOM) {
            if (x->m_negated != y->m_negated || *x->m_pred != *y->m_pred || !same_terms(x->m_args, y->m_args))
                return Step::STOP;
        }
        else if (!same_terms(x->m_vars, y->m_vars)) {
            return Step::STOP;
        }
        if (y->m_right != nullptr)
            partners.push_back(y->m_right);
        if (y->m_left != nullptr)
            partners.push_back(y->m_left);
        return Step::DESCEND;
    });
}

// ground_name and literal_name both build on this, so an atom gets the same spelling from either,
// such as at_a_b for at with the values a and b.
void append_argument(std::string& name, const std::string& value)
{
    name += '_';
    name += value;
}

std::string ground_name(const std::string& symbol, const TermList& args)
{
    std::string name = symbol;
    for (const Term& t : args)
        append_argument(name, t.m_value);
    return name;
}

// Writes into the caller's buffer so that a loop can reuse one string. The returned reference is
// to that buffer and changes with the next call; out must be a different string from literal.
const std::string& complement_name(const std::string& literal, std::string& out)
{
    if (literal[0] == '-')
        out.assign(literal, 1, std::string::npos);
    else
        out.assign(1, '-').append(literal);
    return out;
}

std::string literal_name(const Formula* atom)
{
    std::string name;
    if (atom->m_negated)
        name += '-';
    name += *atom->m_pred;
    for (const Term& t : atom->m_args)
        append_argument(name, t.m_value);
    return name;
}

bool is_equality(const Formula* atom)
{
    return *atom->m_pred == "equal";
}

bool equality_holds(const Formula* atom)
{
    // Every argument is compared with the first, and the negation is applied last: for a negated
    // equality of a and b, same is false and m_negated true, so it holds. With no arguments same
    // stays true.
    bool same = true;
    for (const Term& arg : atom->m_args)
        same = same && arg.m_value == atom->m_args.front().m_value;
    return same != atom->m_negated;
}

}  // namespace pddl

namespace pddl {

// A repeated alternative matters because a one-of is split by conjoining each alternative with the
// negation of the others: in (oneof a a b), neither case of a could hold. Quantifiers, conditional
// effects and atoms are not entered. Returns the number of links removed.
std::size_t drop_repeated_alternatives(Formula* f)
{
    std::size_t dropped = 0;
    std::vector<Formula*> todo{f};
    while (!todo.empty()) {
        Formula* node = todo.back();
        todo.pop_back();
        if (!node || (node->m_type != OP_AND && node->m_type != OP_OR && node->m_type != OP_NOT &&
                      node->m_type != OP_ONEOF))
            continue;
        if (node->m_type == OP_ONEOF) {
            // The alternatives, an or-chain whose innermost left is null, first alternative innermost.
            std::vector<Formula*> links;
            for (Formula* link = node->m_left; link && link->m_type == OP_OR; link = link->m_left)
                links.push_back(link);
            std::vector<const Formula*> kept;
            // Going from the innermost link outwards keeps the first occurrence of each
            // alternative.
            for (auto link = links.rbegin(); link != links.rend(); ++link) {
                const Formula* alternative = (*link)->m_right;
                bool repeated = false;
                for (const Formula* k : kept)
                    repeated = repeated || same_formula(k, alternative);
                if (!repeated) {
                    kept.push_back(alternative);
                    continue;
                }
                // Unlink: the next link out (or the oneof) takes this link's inner chain.
                Formula* outer = link + 1 == links.rend() ? node : *(link + 1);
                // In or(or(or(null, a), b), a) the outermost link repeats a, so the one-of takes
                // or(or(null, a), b) instead. Reading m_left at this point also picks up an
                // earlier removal further in, so neighbouring links can be dropped in turn.
                outer->m_left = (*link)->m_left;
                ++dropped;
            }
        }
        todo.push_back(node->m_left);
        todo.push_back(node->m_right);
    }
    return dropped;
}

}  // namespace pddl
