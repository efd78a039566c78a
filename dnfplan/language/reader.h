// The parsed action-language domain.
//
// The global `reader` (globals.h) is filled by one call of Reader::read: the
// grammar's top rule stores the fluents, the laws, the initial formula and
// the goal together at the end of the parse; afterwards the reader is
// read-only. The reader owns every node of the initial formula in its node
// pool; a file without formula (an empty one) leaves the root a literal with
// an empty name.
#pragma once

#include "common/proposition.h"
#include "dnfplan/language/node.h"

#include <deque>
#include <string>

namespace dnf {

using common::Proposition;
using common::PropositionList;
using common::PropositionType;
using common::StringList;
using common::StringList2;

class Reader {
public:
    Reader() : m_init(&m_nodes.emplace_back()) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Parses the whole standard input into this reader; returns 0 or ends the
    // process on the first syntax or scanner error.
    int read();

    const StringList* get_fluents() const { return &m_fluents; }
    const PropositionList* get_propositions() const { return &m_propositions; }
    const Node* get_init() const { return m_init; }
    // The goal in conjunctive normal form: each clause needs one of its literals.
    const StringList2* get_gd() const { return &m_gd; }

    // A new node in the pool, alive as long as the reader.
    Node* add_node(std::string label, const Node* left = nullptr, const Node* right = nullptr);
    // Stores the sections of a recognised file (called by the top rule).
    void set_domain(StringList fluents, PropositionList propositions, const Node* init, StringList2 gd);

private:
    std::deque<Node> m_nodes;  // a deque: nodes never move while the pool grows
    StringList m_fluents;
    PropositionList m_propositions;
    const Node* m_init;  // points into m_nodes
    StringList2 m_gd;
};

// Line counter of the scanner, starting at 1; quoted by parse errors.
extern int line_number;

// Helpers the grammar calls. Each takes ownership of its pointer arguments
// and returns a newly allocated value (nodes go to the reader's pool).
namespace grammar {
std::string* compound_name(std::string* name, std::string* arguments);
std::string* join_arguments(std::string* arguments, std::string* constant);
std::string* negated(std::string* name);
StringList* single(std::string* name);
StringList* add(StringList* list, std::string* name);
StringList* unite(StringList* a, StringList* b);
Node* leaf(std::string* literal);
Node* conjunction(Node* left, Node* right);
Node* disjunction(Node* left, Node* right);
Proposition* law(PropositionType type, std::string* action, StringList* effect, StringList* precond);
PropositionList* append(PropositionList* list, Proposition* law);
StringList2* goal_literal(std::string* literal);
StringList2* goal_and(StringList2* a, StringList2* b);
StringList2* goal_or(StringList2* a, StringList2* b);
void domain(StringList* fluents, PropositionList* laws, Node* init, StringList2* goal);
}  // namespace grammar

}  // namespace dnf
