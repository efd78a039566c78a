/*
 * Expands each statement of the initial formula to DNF without recursion. statement_roots lists
 * the parts below the top-level conjunctions, and walk drives a fresh TermsVisitor over each one,
 * which keeps the DNFs of finished subformulas on a stack and folds two into one at every
 * operator. Going over max_terms skips the statement and makes the result false.
 */
#include "dnfplan/language/initial_statements.h"

#include "dnfplan/language/errors.h"

#include <algorithm>
#include <iterator>

namespace dnf {

namespace {

bool consistent(const LiteralList& term)
{
    // The term has to be sorted with a literal next to its complement, as only neighbours are
    // compared.
    for (std::size_t k = 1; k < term.size(); ++k)
        if (term[k] == complement(term[k - 1]))
            return false;
    return true;
}

// The DNF of a formula, built operands first by walk() (a statement may be
// too deep for recursion); the walk stops once a DNF exceeds max_terms.
class TermsVisitor {
public:
    TermsVisitor(const Domain& domain, std::size_t max_terms) : m_domain(domain), m_max_terms(max_terms) {}

    bool literal(const Node& node)
    {
        m_stack.push_back({LiteralList{m_domain.ground(node.label)}});
        return true;
    }
    AfterLeft left_done(const Node&) { return AfterLeft::VISIT_RIGHT; }
    // The right operand's DNF lies on top of the left one, whose entry takes the result, so each
    // finished subformula leaves exactly one entry.
    bool right_done(const Node& node)
    {
        StatementTerms right = std::move(m_stack.back());
        m_stack.pop_back();
        StatementTerms& out = m_stack.back();
        if (node.is_or()) {
            out.insert(out.end(), right.begin(), right.end());
        } else {
            // For (a or b) and (-a or c) the limit must allow 4 pairs, although {a, -a} is dropped
            // and 3 terms remain.
            if (out.size() * right.size() > m_max_terms)
                return false;
            StatementTerms product;
            for (const LiteralList& a : out) {
                for (const LiteralList& b : right) {
                    LiteralList term;
                    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(term));
                    if (consistent(term))
                        product.push_back(std::move(term));
                }
            }
            out = std::move(product);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out.size() <= m_max_terms;
    }

    // Meaningful only after a walk that returned true.
    StatementTerms& result() { return m_stack.back(); }

private:
    const Domain& m_domain;
    std::size_t m_max_terms;
    std::vector<StatementTerms> m_stack;
};

}  // namespace

std::vector<const Node*> statement_roots(const Node* init)
{
    std::vector<const Node*> roots;
    if (init->label.empty())
        return roots;
    std::vector<const Node*> stack{init};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->is_operator() && !n->is_or()) {
            stack.push_back(n->right);
            stack.push_back(n->left);
            continue;
        }
        roots.push_back(n);
    }
    return roots;
}

bool initial_statements(const Domain& domain, const Node* init, std::size_t max_terms,
                        std::vector<StatementTerms>& statements)
{
    statements.clear();
    bool complete = true;
    for (const Node* n : statement_roots(init)) {
        TermsVisitor visitor(domain, max_terms);
        if (!walk(n, visitor)) {
            // Later statements are still expanded, so positions in the list need not match those
            // of the roots.
            complete = false;
            continue;
        }
        if (visitor.result().empty())
            fail_inconsistent_init();
        statements.push_back(std::move(visitor.result()));
    }
    return complete;
}

}  // namespace dnf
