// A command line read against a table of flags. Each flag has its names, the
// words it takes, what it sets and its help text, so one loop reads every
// program's options and the help of those options comes from the same table.
// The designed usage texts stay literal strings in each program; only the
// options beyond them are written from a table.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Why a command line was refused, with the word at fault.
struct OptionError {
    enum Kind { NONE, UNKNOWN, MISSING_VALUE, REFUSED };
    Kind kind = NONE;
    std::string word;

    explicit operator bool() const { return kind != NONE; }
};

class OptionTable {
public:
    using Words = std::span<char* const>;

    // A flag that takes no word. The setter may refuse (a usage error).
    OptionTable& flag(std::initializer_list<std::string_view> names, std::function<bool()> set,
                      std::string_view help = {});
    // A flag that takes the next word, whatever it is; missing, a usage error.
    OptionTable& value(std::initializer_list<std::string_view> names, std::string_view argument,
                       std::function<bool(const std::string&)> set, std::string_view help = {});
    // A flag that takes the words after it up to the first that `ends_list`
    // accepts (that word is read again as an option) or the end of the line.
    // With `needs_word`, the flag may not be the last word.
    OptionTable& list(std::initializer_list<std::string_view> names,
                      std::function<bool(std::string_view)> ends_list, bool needs_word,
                      std::function<bool(Words)> set);
    // Words that are not options (not "-" followed by more) go here; without
    // it they are unknown options.
    OptionTable& positional(std::function<bool(const std::string&)> take);

    // Reads argv[first] up to argv[argc - 1]. Stops at the first fault.
    OptionError parse(int argc, char** argv, int first) const;

    // The help of every flag that has some, in table order: the names joined
    // by ", " and the argument on a line indented by two, then each line of
    // the help indented by five.
    void write_help(std::ostream& out) const;

private:
    enum class Arity { NONE, ONE, LIST };
    struct Flag {
        std::vector<std::string_view> names;
        Arity arity = Arity::NONE;
        std::string_view argument;
        std::string_view help;
        bool needs_word = false;
        std::function<bool()> set_flag;
        std::function<bool(const std::string&)> set_value;
        std::function<bool(std::string_view)> ends_list;
        std::function<bool(Words)> set_list;
    };

    const Flag* find(std::string_view word) const;

    std::vector<Flag> m_flags;
    std::function<bool(const std::string&)> m_positional;
};

// The value of a flag's word that must be a positive decimal integer: "12",
// not "0", "-1", "+3", "x", "3x" or a number beyond the range (those give 0).
std::size_t positive_integer(std::string_view word);

}  // namespace common
