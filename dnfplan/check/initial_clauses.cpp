/*
 * Turns a statement's tree into solver clauses, or into its list of fluents, by passing a visitor
 * to walk(). The clause visitor works as a stack machine: a leaf pushes its literal, and an
 * operator replaces its two operands with a fresh variable. A finished walk therefore leaves one
 * entry, the root's literal, which is then asserted.
 */
#include "dnfplan/check/initial_clauses.h"

#include <algorithm>

namespace dnf {

namespace {

// Encodes a statement operands first; the stack holds each finished
// operand's solver literal.
class ClauseVisitor {
public:
    ClauseVisitor(const Domain& domain, const std::function<int(std::uint32_t)>& fluent_var, int& next_var,
                  std::vector<int>& clauses)
        : m_domain(domain), m_fluent_var(fluent_var), m_next_var(next_var), m_clauses(clauses)
    {
    }

    bool literal(const Node& node)
    {
        const Literal l = m_domain.ground(node.label);
        const int v = m_fluent_var(l / 2);
        // Literals 2f and 2f + 1 are fluent f true and false, so an odd one becomes the negated
        // variable.
        m_stack.push_back((l & 1u) ? -v : v);
        return true;
    }
    AfterLeft left_done(const Node&) { return AfterLeft::VISIT_RIGHT; }
    bool right_done(const Node& node)
    {
        // The right operand was finished last, so it is on top; the left one below it is
        // overwritten by the result.
        const int b = m_stack.back();
        m_stack.pop_back();
        const int a = m_stack.back();
        // With 7 as the last variable and operands 3 and -5, g is 8: "or" appends -8 3 -5 0, "and"
        // appends -8 3 0 and -8 -5 0. The counter belongs to the caller, so numbers stay distinct
        // across statements.
        const int g = ++m_next_var;
        if (node.is_or()) {
            m_clauses.insert(m_clauses.end(), {-g, a, b, 0});
        } else {
            m_clauses.insert(m_clauses.end(), {-g, a, 0});
            m_clauses.insert(m_clauses.end(), {-g, b, 0});
        }
        m_stack.back() = g;
        return true;
    }

    int root() const { return m_stack.back(); }

private:
    const Domain& m_domain;
    const std::function<int(std::uint32_t)>& m_fluent_var;
    int& m_next_var;
    std::vector<int>& m_clauses;
    std::vector<int> m_stack;
};

// Collects the fluents a statement names.
class FluentVisitor {
public:
    explicit FluentVisitor(const Domain& domain) : m_domain(domain) {}

    bool literal(const Node& node)
    {
        fluents.push_back(m_domain.ground(node.label) / 2);
        return true;
    }
    AfterLeft left_done(const Node&) { return AfterLeft::VISIT_RIGHT; }
    bool right_done(const Node&) { return true; }

    std::vector<std::uint32_t> fluents;

private:
    const Domain& m_domain;
};

}  // namespace

std::vector<std::uint32_t> statement_fluents(const Domain& domain, const Node* root)
{
    FluentVisitor visitor(domain);
    walk(root, visitor);
    std::vector<std::uint32_t>& fluents = visitor.fluents;
    std::sort(fluents.begin(), fluents.end());
    fluents.erase(std::unique(fluents.begin(), fluents.end()), fluents.end());
    // The name is a reference to the visitor's member, so without the move the vector would be
    // copied.
    return std::move(fluents);
}

void statement_clauses(const Domain& domain, const Node* root, const std::function<int(std::uint32_t)>& fluent_var,
                       int& next_var, std::vector<int>& clauses)
{
    ClauseVisitor visitor(domain, fluent_var, next_var, clauses);
    walk(root, visitor);
    clauses.insert(clauses.end(), {visitor.root(), 0});
}

}  // namespace dnf
