// The planners' own parse of the rewritten problem, made once before any
// method starts, so that a syntax error is reported at the user's file and
// line. The parser ends its process on an error, so it runs in a forked
// child of confplan.
#pragma once

#include <string>

#include "confplan/input.h"

namespace confplan {

// Parses the file at `path`, the text of `input`, and compiles its derived
// predicates away as every method will. INPUT_ERROR, with `error` set, when
// the parse fails; UNSUPPORTED when derived predicates cannot be compiled away
// (defined recursively, say), with the reason in `error`; otherwise SOLVED,
// and `notices` gets the parser's other messages.
Status syntax_check(const PlanningInput& input, const std::string& path, const std::string& scratch,
                    InputError& error, std::string& notices);

}  // namespace confplan
