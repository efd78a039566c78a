// PDDL text as a flat list of tokens: parentheses and atoms, each with the file,
// line and column it came from, atoms lower-cased (PDDL is case-insensitive) and
// comments dropped. A byte-order mark at the start of a file is skipped; UTF-8
// characters other than ASCII are letters of names, kept as written, and a
// byte that is not UTF-8 text outside a comment is an error at its place. Every parenthesis knows its partner, so lists are walked
// without recursion however deeply a file nests. The semantic check and the
// front door's rewrite both read this form, so their messages name the places
// the user wrote.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pddl {

struct Token {
    enum Kind { OPEN, CLOSE, ATOM };
    Kind kind = ATOM;
    int file = 0;             // index into PddlText::m_files
    int line = 0;             // from 1
    int column = 0;           // from 1, in bytes
    std::size_t partner = 0;  // OPEN: its CLOSE; CLOSE: its OPEN
    std::string text;         // ATOM only
};

// An input error at a place of the input, as "WHERE: error: MESSAGE".
struct InputError {
    std::string where;  // "FILE", "FILE:LINE" or "FILE:LINE:COLUMN"
    std::string message;
};

// A change of the tokens [first, last): they give way to the tokens of
// `text` (none when it is empty), which stand at the place of token first.
// first == last inserts before token first.
struct TextEdit {
    std::size_t first = 0;
    std::size_t last = 0;
    std::string text;
};

// The name under which standard input ("-") is reported.
inline constexpr const char* STANDARD_INPUT_NAME = "<stdin>";

class PddlText {
public:
    // Appends the tokens of a whole file ("-": standard input, once). False,
    // with the error set, when the file is missing, a directory, unreadable or
    // binary, or not UTF-8 text, or its parentheses do not balance.
    bool append_file(const std::string& path, InputError& error);
    // Appends the tokens of text read from elsewhere, under the name `name`.
    bool append_text(const std::string& name, const std::string& text, InputError& error);

    const Token& operator[](std::size_t i) const { return m_tokens[i]; }
    std::size_t size() const { return m_tokens.size(); }
    std::size_t file_count() const { return m_files.size(); }
    const std::string& file_name(int file) const { return m_files[static_cast<std::size_t>(file)]; }
    std::string where(std::size_t i) const;         // "FILE:LINE" of token i
    std::string where_column(std::size_t i) const;  // "FILE:LINE:COLUMN" of token i

    // The items of the list that opens at `open`: the index of each item's
    // first token, in order.
    std::vector<std::size_t> items(std::size_t open) const;
    // The first token after the item that starts at i.
    std::size_t after(std::size_t i) const { return m_tokens[i].kind == Token::OPEN ? m_tokens[i].partner + 1 : i + 1; }
    // Whether token i is the atom `word`.
    bool is(std::size_t i, const char* word) const { return i < size() && m_tokens[i].kind == Token::ATOM && m_tokens[i].text == word; }
    bool is_atom(std::size_t i) const { return i < size() && m_tokens[i].kind == Token::ATOM; }
    bool is_open(std::size_t i) const { return i < size() && m_tokens[i].kind == Token::OPEN; }
    // The head atom of the list opening at i ("" when it has none).
    const std::string& head(std::size_t i) const;
    // The item that starts at i as it reads once lower-cased: "(armed p1)".
    std::string item_text(std::size_t i) const;
    // Whether some atom was written with upper-case letters.
    bool had_upper_case() const { return m_upper_case; }

    // A copy with the edits made. They must not overlap, and each one must
    // leave the parentheses balanced; edits at one token apply in the order
    // given, insertions before a replacement.
    PddlText edited(std::vector<TextEdit> edits) const;

private:
    void push(Token token, std::vector<std::size_t>& open);

    bool m_upper_case = false;
    bool m_read_standard_input = false;
    std::vector<std::string> m_files;
    std::vector<Token> m_tokens;
};

}  // namespace pddl
