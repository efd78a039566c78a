/*
 * Scans PDDL text once into a flat token list, pairing parentheses through a stack of token
 * indexes, and answers queries by jumping along those pairs. append_file only fetches the text;
 * append_text checks and scans it. Further inputs are added at the end of the same list, so
 * earlier indexes stay valid. A failed append leaves its tokens behind, some perhaps without a
 * partner, so queries belong after successful appends only.
 */
#include "pddl/pddl_text.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace pddl {

namespace {

bool is_delimiter(char c)
{
    // The cast matters because isspace is undefined for negative values, which a plain char above
    // 127 can be.
    return c == '(' || c == ')' || c == ';' || std::isspace(static_cast<unsigned char>(c));
}

// Whether the text holds bytes no text file has: NUL or other control codes.
bool is_binary(const std::string& text)
{
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab, newline and carriage return pass as white space. Bytes from 0x80 up pass too, so
        // UTF-8 text is not taken for binary.
        if (byte < 0x20 && !std::isspace(byte))
            return true;
    }
    return false;
}

// Outlives every call, so head can return a reference even when there is no head.
const std::string NO_HEAD;

}  // namespace

bool PddlText::append_file(const std::string& path, InputError& error)
{
    std::string text;
    if (path == "-") {
        if (m_read_standard_input) {
            error = {STANDARD_INPUT_NAME, "standard input can be read only once"};
            return false;
        }
        m_read_standard_input = true;
        std::ostringstream all;
        all << std::cin.rdbuf();
        text = all.str();
        return append_text(STANDARD_INPUT_NAME, text, error);
    }
    std::error_code code;
    // Checked first because opening a directory as a stream can succeed on some platforms. The
    // error_code form does not throw; a missing path falls through to the open below.
    if (std::filesystem::is_directory(path, code)) {
        error = {path, "is a directory, not a PDDL file"};
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {path, "cannot be opened"};
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    if (in.bad()) {
        error = {path, "cannot be read"};
        return false;
    }
    return append_text(path, text, error);
}

bool PddlText::append_text(const std::string& name, const std::string& text, InputError& error)
{
    if (is_binary(text)) {
        error = {name, "is a binary file, not PDDL text"};
        return false;
    }
    const int file = static_cast<int>(m_files.size());
    m_files.push_back(name);

    std::vector<std::size_t> open;  // unclosed parentheses
    int line = 1;
    std::size_t line_start = 0;
    // Uses the current line_start: with a line starting at byte 10, byte 14 is column 5.
    auto column = [&](std::size_t i) { return static_cast<int>(i - line_start) + 1; };
    // The loop header does not advance i; each branch must do so itself.
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            line_start = ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == ';') {
            // Stops at the newline without consuming it, so the newline branch still counts the
            // line.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '(') {
            open.push_back(m_tokens.size());
            m_tokens.push_back({Token::OPEN, file, line, column(i), 0, {}});
            ++i;
        } else if (c == ')') {
            if (open.empty()) {
                error = {name + ":" + std::to_string(line), "unbalanced \")\""};
                return false;
            }
            // For "(a)", token 0 gets partner 2 and token 2 gets partner 0.
            m_tokens[open.back()].partner = m_tokens.size();
            m_tokens.push_back({Token::CLOSE, file, line, column(i), open.back(), {}});
            open.pop_back();
            ++i;
        } else {
            // A "-" before a name is a token of its own, as the scanner reads
            // it: "?i -pos" is a variable of type pos.
            if (text[i] == '-' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
                // "-pos" gives "-" and "pos", but "-1" and "a-b" each stay one token.
                m_tokens.push_back({Token::ATOM, file, line, column(i), 0, "-"});
                ++i;
            }
            Token atom{Token::ATOM, file, line, column(i), 0, {}};
            // The first character is never a delimiter here, so the atom is not empty and the scan
            // moves on.
            for (; i < text.size() && !is_delimiter(text[i]); ++i) {
                const auto letter = static_cast<unsigned char>(text[i]);
                m_upper_case = m_upper_case || std::isupper(letter);
                atom.text.push_back(static_cast<char>(std::tolower(letter)));
            }
            m_tokens.push_back(std::move(atom));
        }
    }
    if (!open.empty()) {
        // Names the latest parenthesis still open: in "((a)" the inner one is closed, so the outer
        // one is reported.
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

std::string PddlText::where_column(std::size_t i) const
{
    return where(i) + ":" + std::to_string(m_tokens[i].column);
}

std::vector<std::size_t> PddlText::items(std::size_t open) const
{
    std::vector<std::size_t> result;
    // In "(a (b c) d)" the items of token 0 start at 1, 2 and 6; after jumps over the inner list.
    for (std::size_t i = open + 1; i < m_tokens[open].partner; i = after(i))
        result.push_back(i);
    return result;
}

const std::string& PddlText::head(std::size_t i) const
{
    // Both "()" and "((a))" have no head, since no atom directly follows the opening parenthesis.
    if (i + 1 < size() && m_tokens[i].kind == Token::OPEN && m_tokens[i + 1].kind == Token::ATOM)
        return m_tokens[i + 1].text;
    return NO_HEAD;
}

std::string PddlText::item_text(std::size_t i) const
{
    std::string text;
    const std::size_t end = after(i);
    for (std::size_t k = i; k < end; ++k) {
        const Token& t = m_tokens[k];
        // No space goes after "(" or before ")", so the layout of the input does not affect the
        // result.
        if (!text.empty() && text.back() != '(' && t.kind != Token::CLOSE)
            text.push_back(' ');
        text += t.kind == Token::OPEN ? "(" : t.kind == Token::CLOSE ? ")" : t.text;
    }
    return text;
}

}  // namespace pddl
