/*
 * Loads the action declarations into two hash maps, one for each direction, and answers lookups
 * from them. Both maps hold forms as normal_form writes them, so a caller must normalise a plan
 * line before asking for its identifier.
 */
#include "confplan/translation.h"

#include <cctype>
#include <sstream>

#include "common/translation_declarations.h"

namespace confplan {

bool Translation::read(const std::string& path)
{
    common::TranslationDeclarations declarations;
    if (!common::read_translation_declarations(path, declarations))
        return false;
    m_fluents = declarations.fluents;
    for (const auto& [identifier, written] : declarations.actions) {
        const std::string form = normal_form(written);
        m_to_form[identifier] = form;
        // When two identifiers share a form, the later one wins here, while m_to_form keeps both.
        m_to_identifier[form] = identifier;
    }
    return true;
}

std::string Translation::form(const std::string& identifier) const
{
    const auto found = m_to_form.find(identifier);
    return found == m_to_form.end() ? std::string() : found->second;
}

std::string Translation::identifier(const std::string& form) const
{
    const auto found = m_to_identifier.find(form);
    return found == m_to_identifier.end() ? std::string() : found->second;
}

std::string normal_form(const std::string& line)
{
    // Leading blanks are dropped and runs collapse to one, parentheses counting as blanks: "( Pick
    // B1 )" becomes "pick b1 " here, then "(pick b1)".
    std::string words;
    for (char c : line) {
        const bool blank = c == '(' || c == ')' || std::isspace(static_cast<unsigned char>(c));
        if (blank) {
            if (!words.empty() && words.back() != ' ')
                words.push_back(' ');
        } else {
            words.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    if (!words.empty() && words.back() == ' ')
        words.pop_back();
    return words.empty() ? words : "(" + words + ")";
}

std::vector<std::string> form_words(const std::string& form)
{
    std::vector<std::string> words;
    // Cuts the outer parentheses; the size test keeps size() - 2 from wrapping below zero.
    std::istringstream in(form.size() >= 2 ? form.substr(1, form.size() - 2) : form);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

}  // namespace confplan
