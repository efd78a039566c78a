// The action-language text of ground literals and formulas, for the
// translator: names through the translation's fluent identifiers, merged
// complements written as negations, constants folded, and a one-of of the
// initial state written as the disjunction of its cases. The writer reads the
// translator's tables by reference; they are filled before it writes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/proposition.h"
#include "pddl/formula.h"

namespace al {

// How often each ground atom occurs in f.
std::map<std::string, int> atom_mentions(const pddl::Formula* f);
// The operands of the chain of f's operator under f, left to right; f itself
// when it is of another kind.
std::vector<const pddl::Formula*> chain_operands(const pddl::Formula* f, pddl::OperatorType op);

class FormulaWriter {
public:
    // What a formula amounts to: a constant, or text in the action language.
    struct Text {
        enum Kind { TRUE, FALSE, FORMULA } kind = TRUE;
        std::string text;
        bool compound = false;  // a "," or "|" at the top, so it needs parentheses inside another
    };

    // fluent_ids: ground fluent -> identifier; complement: merged atom -> the
    // atom it is the negation of; init_mentions: ground atom -> occurrences in
    // the initial formula.
    FormulaWriter(const std::map<std::string, std::string>& fluent_ids,
                  const std::map<std::string, std::string>& complement,
                  const std::map<std::string, int>& init_mentions)
        : m_fluent_ids(fluent_ids), m_complement(complement), m_init_mentions(init_mentions)
    {
    }

    // The literal of a ground name ("-" first when negative); an undeclared
    // one ends the translation.
    std::string literal(const std::string& name) const;
    // The literals joined by ", ".
    std::string literals(const common::StringList& names) const;
    // The text of f; where names the part of the problem for errors.
    Text formula_text(const pddl::Formula* f, const char* where) const;

private:
    Text oneof_text(const pddl::Formula* oneof, const char* where) const;

    const std::map<std::string, std::string>& m_fluent_ids;
    const std::map<std::string, std::string>& m_complement;
    const std::map<std::string, int>& m_init_mentions;
};

}  // namespace al
