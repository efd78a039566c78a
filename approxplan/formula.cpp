/*
 * Rewrites and copies formula trees. negation_movein looks for negation nodes, lets each take over
 * its operand and then calls negation to flip what is now in its place. Both change nodes in
 * place, so pointers to the root stay valid, while copy_formula builds new nodes below the target.
 * Node children can become shared through a takeover.
 */
#include "formula.h"

#include <utility>
#include <vector>

Formula::Formula(OperatorType op, const TermList& vars, Formula* left, Formula* right)
    : m_type(op), m_vars(vars), m_left(left), m_right(right)
{
}

namespace {

// The node takes over every member of its operand (the operand node stays as it was).
void take_over_operand(Formula* f)
{
    // The operand is held in a local because f->m_left is itself replaced below. Afterwards both
    // nodes point to the same children, so a later change to a child shows through either one.
    const Formula* operand = f->m_left;
    f->m_type = operand->m_type;
    f->m_vars = operand->m_vars;
    f->m_pred = operand->m_pred;
    f->m_args = operand->m_args;
    f->m_negated = operand->m_negated;
    f->m_left = operand->m_left;
    f->m_right = operand->m_right;
}

}  // namespace

// Every walk below keeps its own stack, so formulas of any depth are safe.
void Formula::negation()
{
    // Applies De Morgan's laws from the top down: and(a, or(b, c)) becomes or(-a, and(-b, -c)).
    // The order of the stack does not matter, since each node is changed independently.
    std::vector<Formula*> stack{this};
    while (!stack.empty()) {
        Formula* n = stack.back();
        stack.pop_back();
        switch (n->m_type) {
        case OP_AND:
        case OP_OR:
            n->m_type = n->m_type == OP_AND ? OP_OR : OP_AND;
            if (n->m_left != nullptr)
                stack.push_back(n->m_left);
            if (n->m_right != nullptr)
                stack.push_back(n->m_right);
            break;
        case OP_NOT:
            // Removing the inner negation completes the work on this branch, so its operand is not
            // pushed; flipping it as well would undo the result. A negation without an operand
            // stays as it is.
            if (n->m_left != nullptr)
                take_over_operand(n);  // the double negation disappears
            break;
        case OP_FORALL:
        case OP_EXIST:
            // The bound variables stay on the node; the operand is negated in turn.
            n->m_type = n->m_type == OP_FORALL ? OP_EXIST : OP_FORALL;
            if (n->m_left != nullptr)
                stack.push_back(n->m_left);
            break;
        case OP_ATOM:
            n->m_negated = !n->m_negated;
            break;
        case OP_IMPLY:
        case OP_WHEN:
        case OP_UNKNOWN:
        case OP_ONEOF:
            break;
        }
    }
}

// Both nodes must exist and be different, because children are allocated on the target before
// those of the source are read again.
void copy_formula(const Formula* from, Formula* to)
{
    std::vector<std::pair<const Formula*, Formula*>> stack{{from, to}};
    while (!stack.empty()) {
        // The pair is copied out, as a reference into the stack would dangle after pop_back.
        auto [src, dst] = stack.back();
        stack.pop_back();
        dst->m_type = src->m_type;
        dst->m_vars = src->m_vars;
        dst->m_pred = src->m_pred;
        dst->m_args = src->m_args;
        dst->m_negated = src->m_negated;
        dst->m_left = src->m_left != nullptr ? new Formula() : nullptr;
        dst->m_right = src->m_right != nullptr ? new Formula() : nullptr;
        if (src->m_left != nullptr)
            stack.push_back({src->m_left, dst->m_left});
        if (src->m_right != nullptr)
            stack.push_back({src->m_right, dst->m_right});
    }
}

void negation_movein(Formula* f)
{
    std::vector<Formula*> stack;
    if (f != nullptr)
        stack.push_back(f);
    while (!stack.empty()) {
        Formula* n = stack.back();
        stack.pop_back();
        if (n->m_type == OP_NOT) {
            // For not(and(a, b)) the node first becomes and(a, b), and negation then makes it
            // or(-a, -b).
            if (n->m_left != nullptr) {
                take_over_operand(n);
                n->negation();
            }
            continue;
        }
        // The operand of an unknown node is left untouched, including negations inside it.
        if (n->m_type == OP_UNKNOWN)
            continue;
        if (n->m_left != nullptr)
            stack.push_back(n->m_left);
        if (n->m_right != nullptr)
            stack.push_back(n->m_right);
    }
}
