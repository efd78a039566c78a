/*
 * Feeds word lists to common::OptionTable and checks what its handlers receive, which error comes
 * back and how the help is laid out. The parse helper builds a fresh table for each call, and the
 * handlers of that table write into one Parsed result, so no case sees the values of another. A
 * handler's return value tells the table whether it accepts the word.
 */
#include "common/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A table like the planners': a list flag ended by words starting with "-",
// a value flag, a plain flag and positional words.
struct Parsed {
    std::vector<std::string> actions, files, positional;
    bool brief = false;
    common::OptionError error;
};

Parsed parse(std::vector<std::string> words)
{
    Parsed parsed;
    common::OptionTable table;
    // The predicate decides which word ends the list: in "-e a b --brief x" the list is a and b,
    // and --brief is then read as a flag of its own.
    table.list({"-e"}, [](std::string_view w) { return w.starts_with('-'); }, true,
               [&](common::OptionTable::Words names) {
                   for (const char* name : names)
                       parsed.actions.push_back(name);
                   return true;
               })
        .value({"--plan-file"}, "FILE", [&](const std::string& f) { parsed.files.push_back(f); return f != "bad"; })
        .flag({"--brief", "-b"}, [&] { parsed.brief = true; return true; })
        .positional([&](const std::string& w) { parsed.positional.push_back(w); return true; });
    // argv points into the strings of words, which is taken by value, so the characters are
    // writable and stay alive until parse returns.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // The words hold no program name, so reading starts at index 0.
    parsed.error = table.parse(static_cast<int>(argv.size()), argv.data(), 0);
    return parsed;
}

TEST(OptionTable, ReadsEachArityAndStopsAtTheFirstFault)
{
    // actions is the number of names the -e handler had collected by the time parsing stopped.
    struct Case {
        std::vector<std::string> words;
        common::OptionError::Kind kind;
        std::string word;
        std::size_t actions;
    };
    // An empty list is accepted when another flag follows -e, but -e as the last word is a missing
    // value. In the --nope row the later "-e a" leaves no action, because parsing has already
    // stopped. A refused value is reported under the name of its flag, not as the value itself.
    const std::vector<Case> cases = {
        {{"-e", "a", "b", "--brief", "x"}, common::OptionError::NONE, "", 2},
        {{"-e", "--brief"}, common::OptionError::NONE, "", 0},  // an empty list
        {{"-e"}, common::OptionError::MISSING_VALUE, "-e", 0},
        {{"--plan-file"}, common::OptionError::MISSING_VALUE, "--plan-file", 0},
        {{"--plan-file", "-e"}, common::OptionError::NONE, "", 0},  // a value may start with "-"
        {{"--plan-file", "bad"}, common::OptionError::REFUSED, "--plan-file", 0},
        {{"--nope", "-e", "a"}, common::OptionError::UNKNOWN, "--nope", 0},
        {{"-", "-b"}, common::OptionError::NONE, "", 0},  // "-" alone is a word
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.words);
        EXPECT_EQ(parsed.error.kind, c.kind) << c.words[0];
        EXPECT_EQ(parsed.error.word, c.word) << c.words[0];
        EXPECT_EQ(parsed.actions.size(), c.actions) << c.words[0];
    }
    const Parsed first = parse({"-e", "a", "b", "--brief", "x"});
    EXPECT_TRUE(first.brief);
    // x is positional and not a third action, because --brief had already closed the list.
    EXPECT_EQ(first.positional, std::vector<std::string>{"x"});
}

TEST(OptionTable, WritesTheHelpOfFlagsThatHaveSome)
{
    common::OptionTable table;
    // -q has no help text and so must be absent from the output. The line break inside the other
    // text checks that each help line gets the indent, not just the first.
    table.flag({"-q"}, [] { return true; })
        .value({"--plan-file"}, "FILE", [](const std::string&) { return true; }, "Write the plan\nto FILE.")
        .flag({"-h", "--help"}, [] { return true; }, "Print this text.");
    std::ostringstream out;
    table.write_help(out);
    EXPECT_EQ(out.str(), "  --plan-file FILE\n     Write the plan\n     to FILE.\n  -h, --help\n     Print this text.\n");
}

}  // namespace
