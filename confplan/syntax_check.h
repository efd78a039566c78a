// The planners' own parse of the rewritten problem, made once before any
// method starts, so that a syntax error is reported at the user's file and
// line. The parser ends its process on an error, so it runs in a forked
// child of confplan.
#pragma once

#include <string>

#include "confplan/input.h"

namespace confplan {

// Parses the file at `path`, the text of `input`. False, with `error` set,
// when the parse fails; `notices` gets the parser's other messages.
bool syntax_check(const PlanningInput& input, const std::string& path, const std::string& scratch,
                  InputError& error, std::string& notices);

}  // namespace confplan
