/*
 * Turns the text on standard input into the domain held by a Reader. Reader::read starts the
 * parser, whose rules call the helpers in grammar; these pass strings, sets and clauses along as
 * heap pointers, each taken over by the next helper, while formula nodes and outcome laws go
 * straight into the reader. The helpers reach that reader through g_target, which is set only
 * while read runs. The domain helper moves the finished sections into it.
 */
#include "dnfplan/language/reader.h"

#include "dnfplan/language/parser.hpp"

#include "dnfplan/language/errors.h"

#include <cstdio>
#include <string>
#include <utility>

void dnfrestart(FILE* input);
int dnflex_destroy();

namespace dnf {

int line_number = 1;
bool outcome_laws = false;

namespace {

// The reader that the running parse fills.
Reader* g_target = nullptr;

// The complement of a literal text: "-f" <-> "f".
std::string get_negation(const std::string& s)
{
    if (!s.empty() && s[0] == '-')
        return s.substr(1);
    return "-" + s;
}

// False when some literal text of b has its complement in a.
bool is_consistent(const StringList& a, const StringList& b)
{
    // Only pairs across the two sets are looked for. That is enough for goal_or: its operands
    // start as single literals, and clauses with a complementary pair are dropped as they are
    // formed.
    for (const std::string& x : b)
        if (a.count(get_negation(x)))
            return false;
    return true;
}

}  // namespace

int Reader::read()
{
    // Must be set before dnfparse, as leaf, conjunction, outcome and domain dereference it.
    g_target = this;
    line_number = 1;
    dnfrestart(stdin);
    dnfparse();
    // The scanner's buffers can be as large as the longest line; the search
    // does not need them.
    dnflex_destroy();
    g_target = nullptr;
    return 0;
}

Node* Reader::add_node(std::string label, const Node* left, const Node* right)
{
    return &m_nodes.emplace_back(Node{std::move(label), left, right});
}

void Reader::set_domain(StringList fluents, PropositionList propositions, const Node* init, StringList2 gd)
{
    m_fluents = std::move(fluents);
    m_propositions = std::move(propositions);
    m_init = init;
    m_gd = std::move(gd);
}

namespace grammar {

std::string* compound_name(std::string* name, std::string* arguments)
{
    // The string of name is reused as the result: "move" with "2,table" becomes "move(2,table)".
    name->append("(").append(*arguments).append(")");
    delete arguments;
    return name;
}

std::string* join_arguments(std::string* arguments, std::string* constant)
{
    arguments->append(",").append(*constant);
    delete constant;
    return arguments;
}

std::string* negated(std::string* name)
{
    name->insert(0, 1, '-');
    return name;
}

StringList* single(std::string* name)
{
    auto* list = new StringList;
    list->insert(std::move(*name));
    delete name;
    return list;
}

StringList* add(StringList* list, std::string* name)
{
    list->insert(std::move(*name));
    delete name;
    return list;
}

StringList* unite(StringList* a, StringList* b)
{
    // merge moves elements over without copying their strings; whatever it leaves in b goes with
    // the delete.
    a->merge(*b);
    delete b;
    return a;
}

Node* leaf(std::string* literal)
{
    Node* node = g_target->add_node(std::move(*literal));
    delete literal;
    return node;
}

Node* conjunction(Node* left, Node* right)
{
    return g_target->add_node("&", left, right);
}

Node* disjunction(Node* left, Node* right)
{
    return g_target->add_node("|", left, right);
}

Proposition* law(PropositionType type, std::string* action, StringList* effect, StringList* precond)
{
    auto* p = new Proposition;
    p->n_type = type;
    // A null action or effect leaves that field as a new Proposition has it. precond is
    // dereferenced without a test, so a law without conditions needs an empty list, not null.
    if (action) {
        p->act_name = std::move(*action);
        delete action;
    }
    if (effect) {
        p->effect = std::move(*effect);
        delete effect;
    }
    p->precond = std::move(*precond);
    delete precond;
    return p;
}

PropositionList* append(PropositionList* list, Proposition* law)
{
    if (law == nullptr)
        return list;
    list->push_back(std::move(*law));
    delete law;
    return list;
}

Proposition* outcome(std::string* action, std::string* group, std::string* outcome, StringList* effect,
                     StringList* precond)
{
    // Numbers from 1, of at most six digits.
    auto number = [](const std::string* text) {
        // The length is tested first, so stoul never sees a number too large for it: "1000000" is
        // refused by its seven characters, "0" and "000" by their value.
        if (text->size() > 6 || std::stoul(*text) == 0)
            fail_parse("syntax error");
        return static_cast<std::size_t>(std::stoul(*text));
    };
    // The null effect pointer, not an empty list, marks an outcome without effects.
    OutcomeLaw law{*action, number(group), number(outcome), {}, {}, effect == nullptr};
    if (effect != nullptr)
        law.effect = std::move(*effect);
    if (precond != nullptr)
        law.precond = std::move(*precond);
    g_target->add_outcome(std::move(law));
    delete action;
    delete group;
    delete outcome;
    delete effect;
    delete precond;
    return nullptr;
}

StringList2* goal_literal(std::string* literal)
{
    auto* clauses = new StringList2;
    clauses->insert(StringList{std::move(*literal)});
    delete literal;
    return clauses;
}

StringList2* goal_and(StringList2* a, StringList2* b)
{
    a->merge(*b);
    delete b;
    return a;
}

// (A1 & A2 ...) | (B1 & B2 ...) distributes into the clauses Ai | Bj; a
// clause holding a literal and its complement always holds and is dropped.
StringList2* goal_or(StringList2* a, StringList2* b)
{
    auto* clauses = new StringList2;
    for (const StringList& x : *a) {
        for (const StringList& y : *b) {
            // For (a & b) | (-a & c) the pair a, -a is skipped, leaving a|c, b|-a and b|c. Clause
            // counts multiply, and a | -a leaves no clause at all, a goal that always holds.
            if (!is_consistent(y, x))
                continue;
            StringList clause = x;
            clause.insert(y.begin(), y.end());
            clauses->insert(std::move(clause));
        }
    }
    delete a;
    delete b;
    return clauses;
}

void domain(StringList* fluents, PropositionList* laws, Node* init, StringList2* goal)
{
    // init is passed on as a plain pointer and not deleted, because its node belongs to the
    // reader's pool.
    g_target->set_domain(std::move(*fluents), std::move(*laws), init, std::move(*goal));
    delete fluents;
    delete laws;
    delete goal;
}

}  // namespace grammar

}  // namespace dnf
