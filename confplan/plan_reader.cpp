/*
 * Parses the text of a plan into PlanAction records, one input line at a time. read_plan opens the
 * source, cuts comments, skips blank lines and hands the rest to read_plan_line, which moves one
 * index through the text with the small helpers. Both append to the caller's vector and stop at
 * the first bad text, so after a false return the vector can still hold actions read before the
 * failure.
 */
#include "confplan/plan_reader.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace confplan {

namespace {

bool is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c));
}

// The word at i (up to a blank, parenthesis, "[" or ":"), lower case.
std::string next_word(const std::string& text, std::size_t& i)
{
    std::string word;
    for (; i < text.size() && !is_blank(text[i]) && text[i] != '(' && text[i] != ')' && text[i] != '[' &&
           text[i] != ':';
         ++i)
        word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));
    return word;
}

void skip_blanks(const std::string& text, std::size_t& i)
{
    while (i < text.size() && is_blank(text[i]))
        ++i;
}

bool is_number(const std::string& word)
{
    return !word.empty() && word.find_first_not_of("0123456789.") == std::string::npos;
}

void add(std::vector<std::string>& words, int line, std::vector<PlanAction>& actions)
{
    std::string form = "(";
    for (const std::string& w : words)
        form += (form.size() > 1 ? " " : "") + w;
    // words is moved from here, so a caller must clear it before filling it again.
    actions.push_back({line, form + ")", std::move(words)});
}

}  // namespace

bool read_plan_line(const std::string& text, int line, std::vector<PlanAction>& actions)
{
    std::size_t i = 0;
    skip_blanks(text, i);
    // A step number: "3:", "step 3:", "3 :".
    const std::size_t start = i;
    std::string first = next_word(text, i);
    if (first == "step") {
        skip_blanks(text, i);
        first = next_word(text, i);
    }
    skip_blanks(text, i);
    if (is_number(first) && i < text.size() && text[i] == ':') {
        ++i;
    } else {
        // Rereads from the first word, so an action that is itself called step, as in "step a b",
        // keeps its name.
        i = start;  // no step number
    }
    skip_blanks(text, i);
    std::vector<std::string> words;
    if (i < text.size() && text[i] == '(') {
        // One or more "(name obj ...)".
        while (i < text.size() && text[i] == '(') {
            ++i;
            words.clear();
            for (skip_blanks(text, i); i < text.size() && text[i] != ')'; skip_blanks(text, i)) {
                std::string word = next_word(text, i);
                if (word.empty())
                    return false;  // "(", "[" or ":" inside an action
                words.push_back(std::move(word));
            }
            // Either the text ended before the closing parenthesis or the action is empty, as in
            // "()".
            if (i == text.size() || words.empty())
                return false;
            ++i;
            add(words, line, actions);
            skip_blanks(text, i);
        }
    } else {
        // The bare form runs to "[" or the end; a parenthesis or colon yields an empty word and
        // rejects the line.
        for (; i < text.size() && text[i] != '['; skip_blanks(text, i)) {
            std::string word = next_word(text, i);
            if (word.empty())
                return false;
            words.push_back(std::move(word));
        }
        if (words.empty())
            return false;
        add(words, line, actions);
    }
    // A cost or duration: "[1]".
    if (i < text.size() && text[i] == '[') {
        const std::size_t close = text.find(']', i);
        if (close == std::string::npos)
            return false;
        i = close + 1;
        skip_blanks(text, i);
    }
    // Text left over, such as a second "[1]", makes the line invalid although its actions are
    // already appended.
    return i == text.size();
}

bool read_plan(const std::string& path, std::vector<PlanAction>& actions, std::string& where, std::string& error)
{
    std::ifstream file;
    std::error_code code;
    if (path != "-") {
        // On POSIX systems opening a directory can succeed and only the read fail, so it is caught
        // first. A missing path gives false here and fails at the open below.
        if (std::filesystem::is_directory(path, code)) {
            where = path;
            error = "is a directory, not a plan file";
            return false;
        }
        file.open(path, std::ios::binary);
    }
    std::istream& in = path == "-" ? std::cin : file;
    if (path != "-" && !file) {
        where = path;
        error = "cannot be opened";
        return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.find('\0') != std::string::npos) {
            where = path;
            error = "is a binary file, not a plan";
            return false;
        }
        const std::size_t comment = text.find(';');
        if (comment != std::string::npos)
            text.erase(comment);
        // Lines holding only a comment are empty by now; they are skipped but still counted.
        if (text.find_first_not_of(" \t\r\f\v") == std::string::npos)
            continue;
        if (!read_plan_line(text, line, actions)) {
            where = path + ":" + std::to_string(line);
            error = "this line is not an action: " + text.substr(text.find_first_not_of(" \t"));
            return false;
        }
    }
    // getline also stops on a read error; without this test a failed read would pass as a shorter
    // plan.
    if (in.bad()) {
        where = path;
        error = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace confplan
