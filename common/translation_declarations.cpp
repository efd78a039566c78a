/*
 * Scans a translation line by line, counting the lines that begin with "fluent " and splitting the
 * action lines into identifier and PDDL form. Results are added to what declarations already
 * holds.
 */
#include "common/translation_declarations.h"

#include <fstream>

namespace common {

bool read_translation_declarations(const std::string& path, TranslationDeclarations& declarations)
{
    std::ifstream in(path);
    if (!in)
        return false;
    const std::string action = "action ";
    const std::string separator = ";  % ";
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("fluent ")) {
            ++declarations.fluents;
            continue;
        }
        if (!line.starts_with(action))
            continue;
        // The line "action a;  % (a)" gives end = 8, hence "a" and "(a)". An action line without
        // the separator is skipped.
        const auto end = line.find(separator);
        if (end != std::string::npos)
            declarations.actions.emplace_back(line.substr(action.size(), end - action.size()),
                                              line.substr(end + separator.size()));
    }
    return !in.bad();
}

}  // namespace common
