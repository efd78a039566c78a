/*
 * Splits the initial formula at its top-level conjunctions and expands each remaining statement to
 * DNF by itself, so the statements are not multiplied with one another. initial_statements finds
 * them with an explicit stack, and terms_of builds each DNF recursively. A statement that exceeds
 * max_terms is left out and turns the result to false; one with no consistent term ends the
 * process.
 */
#include "initial_statements.h"

#include "errors.h"

#include <algorithm>
#include <iterator>

namespace dnf {

namespace {

bool consistent(const LiteralList& term)
{
    // Comparing neighbours suffices only while terms are sorted with a literal next to its
    // complement.
    for (std::size_t k = 1; k < term.size(); ++k)
        if (term[k] == complement(term[k - 1]))
            return false;
    return true;
}

// The DNF of the formula below node; false when it exceeds max_terms.
bool terms_of(const Domain& domain, const Node* node, std::size_t max_terms, StatementTerms& out)
{
    if (!node->is_operator()) {
        out = {LiteralList{domain.ground(node->label)}};
        return true;
    }
    StatementTerms left;
    StatementTerms right;
    if (!terms_of(domain, node->left, max_terms, left) || !terms_of(domain, node->right, max_terms, right))
        return false;
    out.clear();
    if (node->is_or()) {
        out = std::move(left);
        out.insert(out.end(), right.begin(), right.end());
    } else {
        // The limit applies before contradictions and duplicates drop out: 3 and 4 terms make 12
        // pairs and fail a limit of 10.
        if (left.size() * right.size() > max_terms)
            return false;
        for (const LiteralList& a : left) {
            for (const LiteralList& b : right) {
                LiteralList term;
                std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(term));
                if (consistent(term))
                    out.push_back(std::move(term));
            }
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out.size() <= max_terms;
}

}  // namespace

bool initial_statements(const Domain& domain, const Node* init, std::size_t max_terms,
                        std::vector<StatementTerms>& statements)
{
    statements.clear();
    if (init->label.empty())
        return true;
    bool complete = true;
    std::vector<const Node*> stack{init};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->is_operator() && !n->is_or()) {
            // The right operand goes in first so that the statements come out left to right.
            stack.push_back(n->right);
            stack.push_back(n->left);
            continue;
        }
        StatementTerms terms;
        if (!terms_of(domain, n, max_terms, terms)) {
            complete = false;
            continue;
        }
        if (terms.empty())
            fail_inconsistent_init();
        statements.push_back(std::move(terms));
    }
    return complete;
}

}  // namespace dnf
