// What the run needs of pddl2al's translation: its size, and the two-way map
// between the translation's action identifiers and their PDDL forms, read
// from the action declarations (common/translation_declarations.h).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace confplan {

class Translation {
public:
    // Reads the translation at path; false when it cannot be read.
    bool read(const std::string& path);

    std::size_t fluent_count() const { return m_fluents; }
    std::size_t action_count() const { return m_to_form.size(); }
    // The PDDL form of an identifier; empty when it is not declared.
    std::string form(const std::string& identifier) const;
    // The identifier of a PDDL form (as normal_form writes it); empty when none.
    std::string identifier(const std::string& form) const;

private:
    std::size_t m_fluents = 0;
    std::unordered_map<std::string, std::string> m_to_form;
    std::unordered_map<std::string, std::string> m_to_identifier;
};

// A plan line as "(name arg ...)": lower case, single blanks, with or
// without parentheses in the input. Empty when the line has no words.
std::string normal_form(const std::string& line);
// The words of a normal form.
std::vector<std::string> form_words(const std::string& form);

}  // namespace confplan
