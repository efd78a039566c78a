/*
 * Turns PDDL names into Prolog text one character at a time, with a shared lowering step for
 * identifiers and a separate raising one for variables.
 */
#include "approxplan/prolog/prolog_text.h"

#include <cctype>

namespace approx {

namespace {

std::string lowered(const std::string& s)
{
    std::string result = s;
    for (char& c : result) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '-')
            c = '_';
    }
    return result;
}

}  // namespace

std::string strlowercase(const std::string& s)
{
    std::string result = lowered(s);
    // Only the first three characters are compared, after lowering: NEG-X gives neg_x without a
    // prefix, On-Table gives vek_on_table.
    if (result.compare(0, 3, "neg") == 0)
        return result;
    return "vek_" + result;
}

std::string strvar(const std::string& s)
{
    std::string result = s;
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == '-')
            c = '_';
        else if (c == '?')
            c = ' ';
    }
    return result;
}

std::string vek_name(const std::string& s)
{
    return "vek_" + lowered(s);
}

}  // namespace approx
