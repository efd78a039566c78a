// Prolog text of atoms and formulas for the pddl2pl.pl export.
#include <vector>

#include "formula.h"
#include "prolog_text.h"

std::string Atom::print_pl() const
{
    std::string out = vek_name(*m_pred);
    if (m_params.empty())
        return out;
    out += "(";
    bool first = true;
    for (const Term& t : m_params) {
        if (!first)
            out += ", ";
        first = false;
        out += t.m_is_const ? vek_name(t.m_value) : strvar(t.m_value);
    }
    return out + ")";
}

std::string Formula::literal_pl() const
{
    Atom atom;
    atom.m_pred = m_pred;
    atom.m_params = m_args;
    const std::string text = atom.print_pl();
    return m_negated ? "neg(" + text + ")" : text;
}

namespace {

std::string bound_variables(const TermList& vars)
{
    std::string out;
    for (const Term& t : vars)
        out += t.m_name;
    return out;
}

using Writer = void (*)(const Formula*, std::string&);

void write(const Formula* f, Writer writer, std::string& out)
{
    if (f != nullptr)
        writer(f, out);
}

void write_pl(const Formula* f, std::string& out) { f->print_pl(out); }
void write_oneof(const Formula* f, std::string& out) { f->print_oneof(out); }
void write_oneof_and(const Formula* f, std::string& out) { f->print_oneof_and(out); }

// The conjuncts of the root and-chain, and-chains directly inside it included, from
// left to right. An init of many facts is a chain as long as the list, so the walk
// keeps its own stack rather than recursing once per fact.
void collect_conjuncts(const Formula* f, std::vector<const Formula*>& conjuncts)
{
    std::vector<const Formula*> pending{f};
    while (!pending.empty()) {
        f = pending.back();
        pending.pop_back();
        if (f == nullptr)
            continue;
        if (f->m_type != OP_AND) {
            conjuncts.push_back(f);
            continue;
        }
        pending.push_back(f->m_right);
        pending.push_back(f->m_left);
    }
}

// The root conjunction becomes one fact per conjunct, joined by separator.
void write_facts(const Formula* f, const std::string& separator, Writer node, std::string& out)
{
    std::vector<const Formula*> conjuncts;
    collect_conjuncts(f, conjuncts);
    for (std::size_t i = 0; i < conjuncts.size(); i++) {
        if (i > 0)
            out += separator;
        node(conjuncts[i], out);
    }
}

// A node of the initial state or goal below the root chain; `self` writes the
// operands and `oneof` writes a one-of node. A conjunction here is written
// like a disjunction, vek_and( L, R), so it stays one term.
void write_fact_node(const Formula* f, Writer self, Writer oneof, std::string& out)
{
    switch (f->m_type) {
    case OP_ATOM:
        out += f->literal_pl();
        break;
    case OP_UNKNOWN:
        out += "vek_unknown(" + f->literal_pl() + ")";
        break;
    case OP_ONEOF:
        oneof(f, out);
        break;
    case OP_AND:
    case OP_OR:
    case OP_WHEN:
        out += f->m_type == OP_AND ? "vek_and( " : f->m_type == OP_OR ? "vek_or( " : "vek_when( ";
        write(f->m_left, self, out);
        if (f->m_left != nullptr && f->m_right != nullptr)
            out += ", ";
        write(f->m_right, self, out);
        out += ")";
        break;
    case OP_IMPLY:
    case OP_NOT:
    case OP_FORALL:
    case OP_EXIST:
        if (f->m_type == OP_IMPLY)
            out += "vek_imply";
        else if (f->m_type == OP_NOT)
            out += "NOT ";
        else
            out += (f->m_type == OP_FORALL ? "vek_forall" : "vek_exist") + bound_variables(f->m_vars);
        out += "( ";
        write(f->m_left, self, out);
        write(f->m_right, self, out);
        out += ")";
        break;
    }
}

void init_oneof(const Formula* f, std::string& out)
{
    out += "vek_oneof([";
    write(f->m_left, write_oneof, out);
    out += "])";
}

void init_node(const Formula* f, std::string& out)
{
    write_fact_node(f, init_node, init_oneof, out);
}

void goal_node(const Formula* f, std::string& out);

void goal_oneof(const Formula* f, std::string& out)
{
    out += "vek_oneof( ";
    write(f->m_left, goal_node, out);
    write(f->m_right, goal_node, out);
    out += ")";
}

void goal_node(const Formula* f, std::string& out)
{
    write_fact_node(f, goal_node, goal_oneof, out);
}

}  // namespace

void Formula::print_pl(std::string& out) const
{
    switch (m_type) {
    case OP_AND: out += "vek_and"; break;
    case OP_OR: out += "vek_or"; break;
    case OP_IMPLY: out += "vek_imply"; break;
    case OP_NOT: out += "NOT "; break;
    case OP_FORALL: out += "vek_forall" + bound_variables(m_vars); break;
    case OP_EXIST: out += "vek_exist" + bound_variables(m_vars); break;
    case OP_WHEN: out += "vek_when"; break;
    case OP_ATOM: out += literal_pl(); break;
    case OP_UNKNOWN: out += "vek_unknown"; break;
    case OP_ONEOF: out += "vek_oneof"; break;
    }
    if (m_left == nullptr && m_right == nullptr)
        return;
    // The separator needs both operands: the literal list of a conditional
    // effect, (and l1), is OP_AND(l1, null) and must not end in ", ".
    out += "( ";
    write(m_left, write_pl, out);
    if (m_left != nullptr && m_right != nullptr &&
        (m_type == OP_AND || m_type == OP_OR || m_type == OP_WHEN))
        out += ", ";
    write(m_right, write_pl, out);
    out += ")";
}

void Formula::print_init(std::string& out) const
{
    write_facts(this, ").\nvek_initially(", init_node, out);
}

void Formula::print_goal(std::string& out) const
{
    write_facts(this, ").\nplan_goal(", goal_node, out);
}

// Parts that write nothing (a one-of inside a one-of, a disjunction inside a
// conjunctive alternative) leave no separator behind, so the list stays a
// well-formed Prolog list.
namespace {

void append_joined(std::string& out, const std::string& left, const std::string& right)
{
    out += left;
    if (!left.empty() && !right.empty())
        out += ", ";
    out += right;
}

std::string text_of(const Formula* f, Writer writer)
{
    std::string text;
    write(f, writer, text);
    return text;
}

}  // namespace

void Formula::print_oneof(std::string& out) const
{
    switch (m_type) {
    case OP_ATOM:
        out += literal_pl();
        break;
    case OP_AND:
        out += "[";
        append_joined(out, text_of(m_left, write_oneof_and), text_of(m_right, write_oneof_and));
        out += "]";
        break;
    case OP_ONEOF:
        break;
    case OP_OR:
        append_joined(out, text_of(m_left, write_oneof), text_of(m_right, write_oneof));
        break;
    default:
        out += text_of(m_left, write_oneof);
        out += text_of(m_right, write_oneof);
        break;
    }
}

void Formula::print_oneof_and(std::string& out) const
{
    if (m_type == OP_AND)
        append_joined(out, text_of(m_left, write_oneof_and), text_of(m_right, write_oneof_and));
    else if (m_type == OP_ATOM)
        out += literal_pl();
}
