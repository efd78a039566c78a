/*
 * Builds a table of flags and reads a command line against it. flag, value and list append one
 * entry per call and return the table, so calls chain. parse goes through the words from left to
 * right, finds the entry by name and passes the words it takes to its setter; other words go to
 * the positional handler or are refused. Setters run as their flags are met, so those before a
 * fault have already taken effect when the error comes back.
 */
#include "common/options.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace common {

OptionTable& OptionTable::flag(std::initializer_list<std::string_view> names, std::function<bool()> set,
                               std::string_view help)
{
    Flag flag;
    // Names and help are kept as views, so the text behind them must outlive the table, as string
    // literals do.
    flag.names = names;
    flag.help = help;
    flag.set_flag = std::move(set);
    m_flags.push_back(std::move(flag));
    return *this;
}

OptionTable& OptionTable::value(std::initializer_list<std::string_view> names, std::string_view argument,
                                std::function<bool(const std::string&)> set, std::string_view help)
{
    Flag flag;
    flag.names = names;
    flag.arity = Arity::ONE;
    flag.argument = argument;
    flag.help = help;
    flag.set_value = std::move(set);
    m_flags.push_back(std::move(flag));
    return *this;
}

OptionTable& OptionTable::list(std::initializer_list<std::string_view> names,
                               std::function<bool(std::string_view)> ends_list, bool needs_word,
                               std::function<bool(Words)> set)
{
    Flag flag;
    flag.names = names;
    flag.arity = Arity::LIST;
    flag.needs_word = needs_word;
    flag.ends_list = std::move(ends_list);
    flag.set_list = std::move(set);
    m_flags.push_back(std::move(flag));
    return *this;
}

OptionTable& OptionTable::positional(std::function<bool(const std::string&)> take)
{
    m_positional = std::move(take);
    return *this;
}

const OptionTable::Flag* OptionTable::find(std::string_view word) const
{
    // When two entries share a name, the one added first wins.
    for (const Flag& flag : m_flags)
        if (std::find(flag.names.begin(), flag.names.end(), word) != flag.names.end())
            return &flag;
    return nullptr;
}

OptionError OptionTable::parse(int argc, char** argv, int first) const
{
    for (int i = first; i < argc; ++i) {
        const std::string word = argv[i];
        const Flag* flag = find(word);
        if (!flag) {
            // A lone "-" and an empty word count as positional, while "-5" counts as an unknown
            // option unless a flag has that name.
            const bool is_option = word.size() > 1 && word[0] == '-';
            if (is_option || !m_positional)
                return {OptionError::UNKNOWN, word};
            if (!m_positional(word))
                return {OptionError::REFUSED, word};
            continue;
        }
        bool accepted = true;
        switch (flag->arity) {
        case Arity::NONE:
            accepted = flag->set_flag();
            break;
        case Arity::ONE:
            if (i + 1 == argc)
                return {OptionError::MISSING_VALUE, word};
            // The next word is taken even if it is a flag's name, and the increment keeps the loop
            // from reading it again.
            accepted = flag->set_value(argv[++i]);
            break;
        case Arity::LIST: {
            // This asks only that some word follows. If that word ends the list at once, the
            // setter gets an empty span.
            if (flag->needs_word && i + 1 == argc)
                return {OptionError::MISSING_VALUE, word};
            const int begin = i + 1;
            int end = begin;
            while (end < argc && !flag->ends_list(argv[end]))
                ++end;
            accepted = flag->set_list(Words(argv + begin, static_cast<std::size_t>(end - begin)));
            // The loop's own increment then lands on the word that ended the list. With the flag
            // at 2 and its words at 3 and 4, end is 5, i becomes 4 and the next word read is 5.
            i = end - 1;
            break;
        }
        }
        if (!accepted)
            return {OptionError::REFUSED, word};
    }
    return {};
}

void OptionTable::write_help(std::ostream& out) const
{
    for (const Flag& flag : m_flags) {
        // Entries made by list() have no help text, so they do not appear.
        if (flag.help.empty())
            continue;
        out << "  ";
        for (std::size_t k = 0; k < flag.names.size(); ++k)
            out << (k ? ", " : "") << flag.names[k];
        if (!flag.argument.empty())
            out << ' ' << flag.argument;
        out << '\n';
        std::string_view rest = flag.help;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            out << "     " << rest.substr(0, end) << '\n';
            // A newline at the very end of the help leaves rest empty, so it adds no blank line.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
}

std::size_t positive_integer(std::string_view word)
{
    std::size_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // For an unsigned type from_chars takes no sign, "3x" stops before the end, and a number too
    // large sets error. A plain "0" gives the same 0 as these failures.
    return error == std::errc() && stop == end ? value : 0;
}

}  // namespace common
