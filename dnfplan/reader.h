// The parsed action-language domain.
//
// The global `reader` is filled once by Reader::read (the grammar's top rule
// stores every record together at the end of the parse) and is read-only
// afterwards. Nodes of the initial formula are allocated by the parser and
// never freed; `m_init` is a copy of the root, sharing its subtrees.
#pragma once

#include "define.h"
#include "node.h"

#include <string>

class Reader {
public:
    Reader() = default;

    // Parses the whole standard input into this reader; returns 0 or ends the
    // process on the first syntax or scanner error.
    int read();

    const StringList* get_fluents() const { return &m_fluents; }
    const StringList* get_actions() const { return &m_actions; }
    const PropositionList* get_propositions() const { return &m_propositions; }
    const Node* get_init() const { return &m_init; }
    // The goal in conjunctive normal form: each clause needs one of its literals.
    const StringList2* get_gd() const { return &m_gd; }

    // Stores the five sections of a recognised file (called by the top rule).
    void set_domain(const StringList& fluents, const StringList& actions,
                    const PropositionList& propositions, const Node& init, const StringList2& gd);

private:
    std::string m_domain_name;  // kept for a domain name; the language has none
    StringList m_fluents;
    StringList m_actions;
    PropositionList m_propositions;
    Node m_init;
    StringList m_goal;  // unused; the goal lives in m_gd
    StringList2 m_gd;
};

// False when some literal text of b has its complement in a.
bool is_consistent(const StringList& a, const StringList& b);
// The complement of a literal text: "-f" <-> "f".
std::string get_negation(const std::string* s);

// Line counter of the scanner, starting at 1; quoted by parse errors.
extern int line_number;

// Helpers the grammar calls. Each takes ownership of its pointer arguments
// and returns a newly allocated value.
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
void domain(StringList* fluents, StringList* actions, PropositionList* laws, Node* init,
            StringList2* goal);
}  // namespace grammar
