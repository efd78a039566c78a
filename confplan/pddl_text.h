// PDDL text as a flat list of tokens: parentheses and atoms, each with the file
// and line it came from, atoms lower-cased (PDDL is case-insensitive) and
// comments dropped. Every parenthesis knows its partner, so lists are walked
// without recursion however deeply a file nests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace confplan {

struct Token {
    enum Kind { OPEN, CLOSE, ATOM };
    Kind kind = ATOM;
    int file = 0;             // index into PddlText::m_files
    int line = 0;             // from 1
    std::size_t partner = 0;  // OPEN: its CLOSE; CLOSE: its OPEN
    std::string text;         // ATOM only
};

// An input error at a place of the input, as "FILE:LINE: error: MESSAGE".
struct InputError {
    std::string where;  // "FILE:LINE"
    std::string message;
};

class PddlText {
public:
    // Appends the tokens of a whole file. False, with the error set, when the
    // file cannot be read or its parentheses do not balance.
    bool append_file(const std::string& path, InputError& error);

    const Token& operator[](std::size_t i) const { return m_tokens[i]; }
    std::size_t size() const { return m_tokens.size(); }
    const std::string& file_name(int file) const { return m_files[static_cast<std::size_t>(file)]; }
    std::string where(std::size_t i) const;  // "FILE:LINE" of token i

    // The items of the list that opens at `open`: the index of each item's
    // first token, in order.
    std::vector<std::size_t> items(std::size_t open) const;
    // The first token after the item that starts at i.
    std::size_t after(std::size_t i) const { return m_tokens[i].kind == Token::OPEN ? m_tokens[i].partner + 1 : i + 1; }
    // Whether token i is the atom `word`.
    bool is(std::size_t i, const char* word) const { return i < size() && m_tokens[i].kind == Token::ATOM && m_tokens[i].text == word; }
    // The head atom of the list opening at i ("" when it has none).
    const std::string& head(std::size_t i) const;
    // Whether some atom was written with upper-case letters.
    bool had_upper_case() const { return m_upper_case; }

private:
    bool m_upper_case = false;
    std::vector<std::string> m_files;
    std::vector<Token> m_tokens;
};

}  // namespace confplan
