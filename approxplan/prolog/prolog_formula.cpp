#include "approxplan/prolog/prolog_formula.h"

#include <vector>

#include "approxplan/prolog/prolog_text.h"
#include "pddl/walk.h"

using pddl::Formula;
using pddl::Step;
using pddl::Term;

namespace approx {

namespace {

std::string atom_pl(const std::string& pred, const pddl::TermList& args)
{
    std::string out = vek_name(pred);
    if (args.empty())
        return out;
    out += "(";
    bool first = true;
    for (const Term& t : args) {
        if (!first)
            out += ", ";
        first = false;
        out += t.m_is_const ? vek_name(t.m_value) : strvar(t.m_value);
    }
    return out + ")";
}

// The atom of an atom node, wrapped in neg(...) when negated.
std::string literal_pl(const Formula* f)
{
    const std::string text = atom_pl(*f->m_pred, f->m_args);
    return f->m_negated ? "neg(" + text + ")" : text;
}

std::string bound_variables(const pddl::TermList& vars)
{
    std::string out;
    for (const Term& t : vars)
        out += t.m_name;
    return out;
}

// The writer of the initial formula and the goal. Each node is written in a
// mode that its parent decides:
//  - CHAIN: a conjunction of the root chain; writes nothing itself, and
//    each of its operands that is no conjunction is one fact;
//  - FACT: a node of a fact, written as an operator applied to its operands;
//    a conjunction here is vek_and( L, R), so it stays one term;
//  - LIST: a node under an initial one-of, which becomes a Prolog list:
//    disjunctions are flattened into the list, a conjunction is a list of
//    its literals (mode MEMBERS), a one-of inside writes nothing;
//  - MEMBERS: a node inside a conjunctive alternative; only literals and
//    conjunctions are written.
// Parts that write nothing leave no separator behind, so every list stays
// well formed: a separator goes between two parts once both proved non-empty.
class FactWriter {
public:
    FactWriter(std::string& out, const char* separator, bool goal)
        : m_out(out), m_separator(separator), m_goal(goal)
    {
    }

    void write(const Formula* root)
    {
        pddl::walk(
            root, [this](const Formula* n) { return enter(n); }, [this](const Formula* n) { between(n); },
            [this](const Formula* n) { leave(n); });
    }

private:
    enum class Mode { CHAIN, FACT, LIST, MEMBERS };

    struct Frame {
        Mode mode;
        pddl::OperatorType type;
        std::size_t start;       // where the node's operand text begins
        std::size_t after_left;  // where its left operand's text ends
    };

    Mode mode_of(const Formula* n) const
    {
        if (m_frames.empty())
            return n->m_type == pddl::OP_AND ? Mode::CHAIN : Mode::FACT;
        const Frame& parent = m_frames.back();
        switch (parent.mode) {
        case Mode::CHAIN:
            return n->m_type == pddl::OP_AND ? Mode::CHAIN : Mode::FACT;
        case Mode::FACT:
            return parent.type == pddl::OP_ONEOF && !m_goal ? Mode::LIST : Mode::FACT;
        case Mode::LIST:
            return parent.type == pddl::OP_AND ? Mode::MEMBERS : Mode::LIST;
        case Mode::MEMBERS:
            break;
        }
        return Mode::MEMBERS;
    }

    Step descend(Mode mode, const Formula* n)
    {
        m_frames.push_back({mode, n->m_type, m_out.size(), m_out.size()});
        return Step::DESCEND;
    }

    Step enter(const Formula* n)
    {
        const Mode mode = mode_of(n);
        if (mode == Mode::FACT && (m_frames.empty() || m_frames.back().mode == Mode::CHAIN)) {
            if (!m_first)
                m_out += m_separator;
            m_first = false;
        }
        switch (mode) {
        case Mode::CHAIN:
            return descend(mode, n);
        case Mode::FACT:
            switch (n->m_type) {
            case pddl::OP_ATOM:
                m_out += literal_pl(n);
                return Step::SKIP;
            case pddl::OP_ONEOF:
                m_out += m_goal ? "vek_oneof( " : "vek_oneof([";
                break;
            case pddl::OP_AND:
                m_out += "vek_and( ";
                break;
            case pddl::OP_OR:
                m_out += "vek_or( ";
                break;
            case pddl::OP_WHEN:
                m_out += "vek_when( ";
                break;
            case pddl::OP_NOT:
                m_out += "NOT ( ";
                break;
            case pddl::OP_FORALL:
            case pddl::OP_EXIST:
                m_out += n->m_type == pddl::OP_FORALL ? "vek_forall" : "vek_exist";
                m_out += bound_variables(n->m_vars);
                m_out += "( ";
                break;
            }
            return descend(mode, n);
        case Mode::LIST:
            if (n->m_type == pddl::OP_ATOM) {
                m_out += literal_pl(n);
                return Step::SKIP;
            }
            if (n->m_type == pddl::OP_ONEOF)
                return Step::SKIP;
            if (n->m_type == pddl::OP_AND)
                m_out += "[";
            return descend(mode, n);
        case Mode::MEMBERS:
            if (n->m_type == pddl::OP_ATOM) {
                m_out += literal_pl(n);
                return Step::SKIP;
            }
            if (n->m_type == pddl::OP_AND)
                return descend(mode, n);
            return Step::SKIP;
        }
        return Step::SKIP;
    }

    void between(const Formula* n)
    {
        Frame& frame = m_frames.back();
        frame.after_left = m_out.size();
        if (frame.mode == Mode::FACT && n->m_left != nullptr && n->m_right != nullptr &&
            (n->m_type == pddl::OP_AND || n->m_type == pddl::OP_OR || n->m_type == pddl::OP_WHEN))
            m_out += ", ";
    }

    void leave(const Formula* n)
    {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        switch (frame.mode) {
        case Mode::CHAIN:
            return;
        case Mode::FACT:
            m_out += n->m_type == pddl::OP_ONEOF && !m_goal ? "])" : ")";
            return;
        case Mode::LIST:
        case Mode::MEMBERS:
            // A separator between the operand texts once both proved non-empty.
            if ((n->m_type == pddl::OP_AND || n->m_type == pddl::OP_OR) && frame.after_left > frame.start &&
                m_out.size() > frame.after_left)
                m_out.insert(frame.after_left, ", ");
            if (frame.mode == Mode::LIST && n->m_type == pddl::OP_AND)
                m_out += "]";
            return;
        }
    }

    std::string& m_out;
    const char* m_separator;
    bool m_goal;
    bool m_first = true;
    std::vector<Frame> m_frames;
};

}  // namespace

void print_pl(const Formula* f, std::string& out)
{
    pddl::walk(
        f,
        [&](const Formula* n) {
            switch (n->m_type) {
            case pddl::OP_AND: out += "vek_and"; break;
            case pddl::OP_OR: out += "vek_or"; break;
            case pddl::OP_NOT: out += "NOT "; break;
            case pddl::OP_FORALL: out += "vek_forall" + bound_variables(n->m_vars); break;
            case pddl::OP_EXIST: out += "vek_exist" + bound_variables(n->m_vars); break;
            case pddl::OP_WHEN: out += "vek_when"; break;
            case pddl::OP_ATOM: out += literal_pl(n); break;
            case pddl::OP_ONEOF: out += "vek_oneof"; break;
            }
            if (n->m_left == nullptr && n->m_right == nullptr)
                return Step::SKIP;
            out += "( ";
            return Step::DESCEND;
        },
        [&](const Formula* n) {
            // The separator needs both operands: the literal list of a
            // conditional effect, (and l1), is and(l1, null) and must not end in ", ".
            if (n->m_left != nullptr && n->m_right != nullptr &&
                (n->m_type == pddl::OP_AND || n->m_type == pddl::OP_OR || n->m_type == pddl::OP_WHEN))
                out += ", ";
        },
        [&](const Formula*) { out += ")"; });
}

void print_init(const Formula* f, std::string& out)
{
    FactWriter(out, ").\nvek_initially(", false).write(f);
}

void print_goal(const Formula* f, std::string& out)
{
    FactWriter(out, ").\nplan_goal(", true).write(f);
}

}  // namespace approx
