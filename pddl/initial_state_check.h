// Whether the initial state of a problem admits any state at all, decided on
// the tokens of its :init: facts and negated facts hold, a oneof means that
// exactly one of its alternatives holds, an or that at least one does, and
// unknown constrains nothing. Statements over disjoint atoms are independent,
// so each group of statements sharing atoms is searched on its own, by
// backtracking over its atoms with every statement tested as soon as one of
// its atoms is set. When a group admits no state, the statements that
// conflict are narrowed to a minimal set by leaving out one at a time.
//
// A oneof whose alternatives repeat is read as the set of its distinct
// alternatives, with a warning; the repeats are listed for the rewrite.
// Quantified statements constrain nothing here. A search beyond its budget
// is taken as consistent: the check never refuses what it did not decide.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "pddl/declarations.h"
#include "pddl/pddl_text.h"

namespace pddl {

class InitialStateCheck {
public:
    // problem: the OPEN token of (define (problem ...) ...).
    InitialStateCheck(const PddlText& text, std::size_t problem) : m_text(text), m_problem(problem) {}

    void run();

    const std::vector<Diagnostic>& diagnostics() const { return m_diagnostics; }
    const std::vector<std::size_t>& repeated_alternatives() const { return m_repeated; }

private:
    struct Node {
        enum Kind { ATOM, NOT, AND, OR, ONEOF, FREE };
        Kind kind = FREE;
        int atom = -1;                  // ATOM
        std::vector<int> operands;      // node indices
    };
    struct Statement {
        std::size_t token = 0;
        int node = -1;
        std::vector<int> atoms;  // distinct atoms it mentions
    };

    int read_node(std::size_t i, int depth);
    int atom_index(std::size_t i);
    int value(int node) const;  // 1, 0 or -1 (not decided yet)
    // Whether the statements admit a state; -1 when the budget ran out.
    int satisfiable(const std::vector<std::size_t>& statements);
    bool search(std::size_t next, const std::vector<int>& atoms);
    void collect_atoms(int node, std::vector<int>& atoms) const;
    void report(const std::vector<std::size_t>& group);

    const PddlText& m_text;
    std::size_t m_problem;
    std::vector<Node> m_nodes;
    std::vector<Statement> m_statements;
    std::unordered_map<std::string, int> m_atom_index;
    std::vector<std::vector<std::size_t>> m_uses;  // per atom: the statements that mention it
    std::vector<int> m_values;       // per atom, during a search
    std::vector<char> m_in_search;   // per statement: part of the current search
    long m_budget = 0;
    std::vector<Diagnostic> m_diagnostics;
    std::vector<std::size_t> m_repeated;
};

}  // namespace pddl
