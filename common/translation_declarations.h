// The action declarations of an action-language translation made by pddl2al.
// Each one ends in a comment with the action's PDDL form,
//     action go_down_e0_f1_f0;  % (go-down e0 f1 f0)
// so plans map between identifiers and PDDL forms without guessing at names.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace common {

struct TranslationDeclarations {
    std::size_t fluents = 0;                                    // "fluent ..." lines
    std::vector<std::pair<std::string, std::string>> actions;  // identifier, PDDL form as written
};

// Reads the declarations of the translation at path; false when it cannot be read.
bool read_translation_declarations(const std::string& path, TranslationDeclarations& declarations);

}  // namespace common
