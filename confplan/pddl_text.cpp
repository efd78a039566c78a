/*
 * Splits PDDL files into one shared token list and walks the lists in it by index. append_file
 * matches parentheses with a stack while it scans, and items and head then rely on those partner
 * indices. Tokens of a second file follow those of the first, so indices hold across files.
 */
#include "confplan/pddl_text.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace confplan {

namespace {

bool is_delimiter(char c)
{
    // The cast is required, since isspace is undefined for negative char values.
    return c == '(' || c == ')' || c == ';' || std::isspace(static_cast<unsigned char>(c));
}

// head returns a reference, so its empty answer needs an object that outlives the call.
const std::string NO_HEAD;

}  // namespace

bool PddlText::append_file(const std::string& path, InputError& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {path, "cannot be opened"};
        return false;
    }
    std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    if (in.bad()) {
        error = {path, "cannot be read"};
        return false;
    }
    const int file = static_cast<int>(m_files.size());
    m_files.push_back(path);

    std::vector<std::size_t> open;  // unclosed parentheses
    int line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == ';') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '(') {
            // The index is taken before the token is added, so it is the token's own. In "(a)"
            // token 0 gets partner 2 and token 2 gets partner 0.
            open.push_back(m_tokens.size());
            m_tokens.push_back({Token::OPEN, file, line, 0, {}});
            ++i;
        } else if (c == ')') {
            if (open.empty()) {
                error = {path + ":" + std::to_string(line), "unbalanced \")\""};
                return false;
            }
            m_tokens[open.back()].partner = m_tokens.size();
            m_tokens.push_back({Token::CLOSE, file, line, open.back(), {}});
            open.pop_back();
            ++i;
        } else {
            Token atom{Token::ATOM, file, line, 0, {}};
            // Takes at least one character, because every delimiter was handled above; the outer
            // loop therefore always advances.
            for (; i < text.size() && !is_delimiter(text[i]); ++i) {
                const auto letter = static_cast<unsigned char>(text[i]);
                m_upper_case = m_upper_case || std::isupper(letter);
                atom.text.push_back(static_cast<char>(std::tolower(letter)));
            }
            m_tokens.push_back(std::move(atom));
        }
    }
    // The innermost open parenthesis is the one reported. Tokens read so far stay in the list
    // after a failure.
    if (!open.empty()) {
        error = {where(open.back()), "\"(\" is never closed"};
        return false;
    }
    return true;
}

std::string PddlText::where(std::size_t i) const
{
    const Token& t = m_tokens[i];
    return file_name(t.file) + ":" + std::to_string(t.line);
}

std::vector<std::size_t> PddlText::items(std::size_t open) const
{
    std::vector<std::size_t> result;
    // For "(a (b) c)" this gives 1, 2 and 5: after() jumps from the inner parenthesis past its
    // partner at 4.
    for (std::size_t i = open + 1; i < m_tokens[open].partner; i = after(i))
        result.push_back(i);
    return result;
}

const std::string& PddlText::head(std::size_t i) const
{
    // A list that is empty or starts with another list has no head.
    if (i + 1 < size() && m_tokens[i].kind == Token::OPEN && m_tokens[i + 1].kind == Token::ATOM)
        return m_tokens[i + 1].text;
    return NO_HEAD;
}

}  // namespace confplan
