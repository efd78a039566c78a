/*
 * Scans PDDL text into one flat token vector and gives list walks and edited copies over it.
 * append_file() fetches the bytes and hands them to append_text(), which adds the file's name and
 * its tokens. Partners are indexes into that same vector, counted across the appended files, so
 * items() and item_text() pass over a nested list in one jump. edited() builds a new object
 * instead of changing this one, because edits shift the indexes: push() works out the partners
 * afresh, and indexes taken from the original may not fit the copy.
 */
#include "pddl/pddl_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace pddl {

namespace {

bool is_delimiter(char c)
{
    return c == '(' || c == ')' || c == ';' || std::isspace(static_cast<unsigned char>(c));
}

// Whether the text holds bytes no text file has: NUL or other control codes.
bool is_binary(const std::string& text)
{
    for (char c : text) {
        // Through unsigned, since a plain char may be negative and bytes of 0x80 or more would
        // then pass for control codes. Tabs and line ends lie below 0x20 too, but count as blanks.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && !std::isspace(byte))
            return true;
    }
    return false;
}

const std::string NO_HEAD;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The length of the UTF-8 character that starts at text[i], a byte of 0x80
// or more; 0 when the bytes there are not UTF-8 text.
std::size_t utf8_length(const std::string& text, std::size_t i)
{
    // A byte past the end reads as 0, outside the ranges below, so a character cut off by the end
    // of the text gives length 0.
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrowed second bytes refuse over-long forms after 0xE0 and 0xF0, surrogates after
        // 0xED and code points above U+10FFFF after 0xF4. For E2 82 AC both later bytes lie in
        // 0x80..0xBF, so the result is 3.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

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
    // Tested before the open, as some platforms let a directory be opened as a stream. With the
    // error code a missing path does not throw but gives false, and the open below reports it.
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
    // The file is listed once the binary check has passed. If a later check fails, the name and
    // the tokens read so far stay in the object.
    m_files.push_back(name);

    std::vector<std::size_t> open;  // unclosed parentheses
    int line = 1;
    // A byte-order mark at the start is no text: the first column follows it.
    std::size_t line_start = text.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
    auto column = [&](std::size_t i) { return static_cast<int>(i - line_start) + 1; };
    for (std::size_t i = line_start; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            line_start = ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == ';') {
            // Stops on the line end without taking it, so that the first branch counts the line.
            // The bytes passed over are not checked as UTF-8.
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
            m_tokens[open.back()].partner = m_tokens.size();
            m_tokens.push_back({Token::CLOSE, file, line, column(i), open.back(), {}});
            open.pop_back();
            ++i;
        } else {
            // A "-" before a name is a token of its own, as the scanner reads
            // it: "?i -pos" is a variable of type pos.
            const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            // "-5" and a lone "-" stay one atom, and the "-" inside "a-b" is taken with its name
            // by the loop below. After a split a letter follows, so the atom below is not empty.
            if (text[i] == '-' && (std::isalpha(next) || next >= 0x80)) {
                m_tokens.push_back({Token::ATOM, file, line, column(i), 0, "-"});
                ++i;
            }
            Token atom{Token::ATOM, file, line, column(i), 0, {}};
            while (i < text.size() && !is_delimiter(text[i])) {
                const auto letter = static_cast<unsigned char>(text[i]);
                if (letter < 0x80) {
                    m_upper_case = m_upper_case || std::isupper(letter);
                    atom.text.push_back(static_cast<char>(std::tolower(letter)));
                    ++i;
                    continue;
                }
                // Other characters are letters of names, kept as written.
                const std::size_t length = utf8_length(text, i);
                const std::string where = name + ":" + std::to_string(line) + ":" + std::to_string(column(i));
                if (length == 0) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "0x%02X", letter);
                    error = {where, std::string("a byte that is not UTF-8 text (") + hex + ")"};
                    return false;
                }
                if (text.compare(i, length, BYTE_ORDER_MARK) == 0) {
                    error = {where, "a byte-order mark after the start of the file"};
                    return false;
                }
                atom.text.append(text, i, length);
                i += length;
            }
            m_tokens.push_back(std::move(atom));
        }
    }
    if (!open.empty()) {
        error = {where(open.back()), "\"(\" is never closed"};
        return false;
    }
    return true;
}

// Needs balanced input, as a CLOSE takes its partner from the back of open. The partner that a
// copied token brings along is an index of the old text; it is replaced here, for an OPEN when its
// CLOSE arrives.
void PddlText::push(Token token, std::vector<std::size_t>& open)
{
    if (token.kind == Token::OPEN) {
        open.push_back(m_tokens.size());
    } else if (token.kind == Token::CLOSE) {
        token.partner = open.back();
        m_tokens[open.back()].partner = m_tokens.size();
        open.pop_back();
    }
    m_tokens.push_back(std::move(token));
}

// Walks the old tokens and the sorted edits side by side. For "( a b )" and the edit {1, 2, "(x
// y)"} the result is "( (x y) b )": the new tokens stand in for token 1, the walk goes on at 2,
// and the partner of token 0 moves from 3 to 6.
PddlText PddlText::edited(std::vector<TextEdit> edits) const
{
    std::stable_sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
        return a.first != b.first ? a.first < b.first : a.last == a.first && b.last != b.first;
    });
    PddlText out;
    out.m_upper_case = m_upper_case;
    out.m_read_standard_input = m_read_standard_input;
    out.m_files = m_files;
    out.m_tokens.reserve(m_tokens.size());
    std::vector<std::size_t> open;
    std::size_t e = 0;
    for (std::size_t i = 0; i <= m_tokens.size();) {
        while (e < edits.size() && edits[e].first < i)
            ++e;  // overlaps an edit made
        if (e < edits.size() && edits[e].first == i) {
            const TextEdit& edit = edits[e++];
            const Token& place = m_tokens[std::min(i, m_tokens.size() - 1)];
            const std::string& text = edit.text;
            for (std::size_t k = 0; k < text.size();) {
                Token t{Token::ATOM, place.file, place.line, place.column, 0, {}};
                if (std::isspace(static_cast<unsigned char>(text[k]))) {
                    ++k;
                    continue;
                }
                if (text[k] == '(' || text[k] == ')') {
                    t.kind = text[k++] == '(' ? Token::OPEN : Token::CLOSE;
                } else {
                    // Atoms of an edit are taken as written, neither lower-cased nor split at a
                    // leading "-", so the caller gives them in the form the scanner would produce.
                    while (k < text.size() && !is_delimiter(text[k]))
                        t.text.push_back(text[k++]);
                }
                out.push(std::move(t), open);
            }
            // An insertion leaves i where it is, so further edits at the same token still apply; a
            // replacement moves i to its end.
            i = std::max(i, edit.last);
            continue;
        }
        if (i == m_tokens.size())
            break;
        Token t = m_tokens[i++];
        out.push(std::move(t), open);
    }
    return out;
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
    // For "(a (b c) d)" the tokens run from 0 to 7 and the result is 1, 2, 6, as after(2) jumps
    // past the CLOSE at 5. A token that is not an OPEN has a partner no higher than its own index
    // and so gives no items.
    for (std::size_t i = open + 1; i < m_tokens[open].partner; i = after(i))
        result.push_back(i);
    return result;
}

const std::string& PddlText::head(std::size_t i) const
{
    // The reference points into m_tokens or at NO_HEAD, so do not hold it while tokens are
    // appended. "()" and "((a) b)" have no head, as no atom follows the "(".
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
        if (!text.empty() && text.back() != '(' && t.kind != Token::CLOSE)
            text.push_back(' ');
        text += t.kind == Token::OPEN ? "(" : t.kind == Token::CLOSE ? ")" : t.text;
    }
    return text;
}

}  // namespace pddl
