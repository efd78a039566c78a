// The way back from a plan of a translation to a PDDL plan. Every action
// declaration of a translation ends in a comment with the action's PDDL form,
//     action go_down_e0_f1_f0;  % (go-down e0 f1 f0)
// so a plan file of identifiers, as dnfplan writes it, maps back line by line
// without guessing at names.
#pragma once

#include <ostream>
#include <string>

namespace al {

// Writes the plan file at plan_path, whose actions are identifiers of the
// translation at translation_path, as a PDDL plan file on out. Ends the run
// with status 1 when a file cannot be read or a name is not declared there.
void plan_to_pddl(const std::string& translation_path, const std::string& plan_path, std::ostream& out);

}  // namespace al
