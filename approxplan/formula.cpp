#include "formula.h"

Formula::Formula(OperatorType op, const TermList& vars, Formula* left, Formula* right)
    : m_type(op), m_vars(vars), m_left(left), m_right(right)
{
}

namespace {

// The node takes over every member of its operand (the operand node stays as it was).
void take_over_operand(Formula* f)
{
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

void Formula::negation()
{
    switch (m_type) {
    case OP_AND:
    case OP_OR:
        m_type = m_type == OP_AND ? OP_OR : OP_AND;
        if (m_left != nullptr)
            m_left->negation();
        if (m_right != nullptr)
            m_right->negation();
        break;
    case OP_NOT:
        if (m_left != nullptr)
            take_over_operand(this);
        break;
    case OP_FORALL:
    case OP_EXIST:
        m_type = m_type == OP_FORALL ? OP_EXIST : OP_FORALL;
        if (m_left != nullptr)
            m_left->negation();
        break;
    case OP_ATOM:
        m_negated = !m_negated;
        break;
    case OP_IMPLY:
    case OP_WHEN:
    case OP_UNKNOWN:
    case OP_ONEOF:
        break;
    }
}

void copy_formula(const Formula* from, Formula* to)
{
    // Left operands by recursion, the right spine in a loop.
    while (true) {
        to->m_type = from->m_type;
        to->m_vars = from->m_vars;
        to->m_pred = from->m_pred;
        to->m_args = from->m_args;
        to->m_negated = from->m_negated;
        to->m_left = nullptr;
        to->m_right = nullptr;
        if (from->m_left != nullptr) {
            to->m_left = new Formula;
            copy_formula(from->m_left, to->m_left);
        }
        if (from->m_right == nullptr)
            return;
        to->m_right = new Formula;
        from = from->m_right;
        to = to->m_right;
    }
}

void negation_movein(Formula* f)
{
    while (f != nullptr) {
        switch (f->m_type) {
        case OP_NOT:
            if (f->m_left != nullptr) {
                take_over_operand(f);
                f->negation();
            }
            return;
        case OP_UNKNOWN:
            return;
        default:
            if (f->m_left != nullptr)
                negation_movein(f->m_left);
            f = f->m_right;
            break;
        }
    }
}
