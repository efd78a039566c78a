// The plan file of --validate, in the forms planners print: one action per
// line as "(pick b1 room)" or "pick b1 room", with a step number before it
// ("3: (pick b1 room)", "step 3: PICK B1 ROOM", "    4: PICK B1 ROOM") or a
// cost after it ("(pick b1 room) [1]"), several "(...)" actions on one line,
// in any letter case; ";" starts a comment. A line that holds something else
// is a format error naming the line.
#pragma once

#include <string>
#include <vector>

namespace confplan {

struct PlanAction {
    int line = 0;            // from 1
    std::string form;        // "(pick b1 room)", lower case
    std::vector<std::string> words;  // "pick" "b1" "room"
};

// Reads the plan file at path ("-": standard input). False, with error set
// ("FILE: cannot be read", "FILE:LINE: ..."), when it cannot be read or a line
// is no action.
bool read_plan(const std::string& path, std::vector<PlanAction>& actions, std::string& where, std::string& error);

// The actions of one line (without its comment) appended to actions; false
// when the line is not one of the forms above.
bool read_plan_line(const std::string& text, int line, std::vector<PlanAction>& actions);

}  // namespace confplan
