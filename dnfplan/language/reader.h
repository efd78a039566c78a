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

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace dnf {

using common::Proposition;
using common::PropositionList;
using common::PropositionType;
using common::StringList;
using common::StringList2;

// A conditional effect of one outcome of a one-of of an action (under
// --nondeterministic): outcome `outcome` of one-of `group`, both from 1; an
// outcome without effects has one entry with `empty` set.
struct OutcomeLaw {
    std::string action;
    std::size_t group = 0;
    std::size_t outcome = 0;
    StringList effect;
    StringList precond;
    bool empty = false;
};

// Whether the scanner reads "outcome" as the keyword of outcome laws
// (--nondeterministic); otherwise it is a name, as it always was.
extern bool outcome_laws;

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
    const std::vector<OutcomeLaw>& get_outcomes() const { return m_outcomes; }
    void add_outcome(OutcomeLaw law) { m_outcomes.push_back(std::move(law)); }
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
    std::vector<OutcomeLaw> m_outcomes;  // in the order of the file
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
// Stores an outcome law in the reader; returns no law (append skips it).
Proposition* outcome(std::string* action, std::string* group, std::string* outcome, StringList* effect,
                     StringList* precond);
StringList2* goal_literal(std::string* literal);
StringList2* goal_and(StringList2* a, StringList2* b);
StringList2* goal_or(StringList2* a, StringList2* b);
void domain(StringList* fluents, PropositionList* laws, Node* init, StringList2* goal);
}  // namespace grammar

}  // namespace dnf
