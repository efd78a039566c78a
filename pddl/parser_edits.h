// What the planners' parser needs changed to read a checked file as the
// semantic check reads it: the types that :types lacks added under object
// (its grammar refuses a variable of an undeclared type), and the requirement
// flags that its grammar does not know left out (they only declare). Edits
// stand on the tokens of the text, so that a writer can apply them to the
// tokens (confplan's rewrite) or to the bytes of the file (apply_edits, for
// pddl2al, which reads the file as written).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pddl/pddl_text.h"
#include "pddl/semantic_check.h"

namespace pddl {

struct ParserEdit {
    std::size_t token = 0;     // the edit stands before this token
    std::string insert;        // text to insert there, an item of its own ("" for none)
    std::size_t drop_end = 0;  // above token: the tokens [token, drop_end) are left out
};

// Whether the planners' grammar takes the requirement flag (":typing", ...).
bool parser_knows_requirement(std::string_view flag);

// The added types (check.added_types()): before the close of the domain's
// :types, or a (:types ...) section of their own before its first section.
// domain: the OPEN token of (define (domain ...) ...).
std::vector<ParserEdit> type_edits(const PddlText& text, std::size_t domain, const SemanticCheck& check);

// The flags of the :requirements sections of the definitions that the
// grammar does not take; a section left without flags goes as a whole.
std::vector<ParserEdit> requirement_edits(const PddlText& text, const std::vector<std::size_t>& definitions);

// The standard forms of a problem that the grammar lacks: a bare fact list in
// :init, wrapped in one (and ...), and a problem without (:domain ...), which
// gets the domain's name. problem: the OPEN token of (define (problem ...) ...);
// domain_name as the domain's (define (domain NAME) ...) gives it.
std::vector<ParserEdit> problem_edits(const PddlText& text, std::size_t problem, const std::string& domain_name);

// The bytes of file 0 of text, `content`, with the edits made. Dropped text becomes blanks, its line ends kept, so that the
// parser's line numbers stay those of the file.
std::string apply_edits(const std::string& content, const PddlText& text, const std::vector<ParserEdit>& edits);

}  // namespace pddl
