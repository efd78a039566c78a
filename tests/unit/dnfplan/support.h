// Helpers of the dnfplan unit tests: parsing domain text, running code that
// may end the process, and a small built domain with a table for its states.
#pragma once

#include "dnfplan/belief/domain.h"
#include "dnfplan/language/reader.h"
#include "dnfplan/belief/state.h"
#include "dnfplan/belief/state_table.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace dnf::test {

// Parses `text` as a domain file into `reader` (the scanner reads standard input).
void parse_text(Reader& reader, const std::string& text);

// What a child process printed before it ended.
struct Outcome {
    int status;  // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs `body` in a child process and returns its exit status and output; a
// body that returns normally exits with status 0.
Outcome run_isolated(const std::function<void()>& body);

// Everything that `body` writes to standard output.
std::string capture_stdout(const std::function<void()>& body);

// A parsed domain with its literal table, actions and goal built. States
// made through it are interned in its table, which frees them.
struct Fixture {
    explicit Fixture(const std::string& text);
    Literal lit(const std::string& name) const { return domain.ground(name); }
    // The interned state holding the named literals.
    State* state(std::initializer_list<const char*> names);
    Bitset term(std::initializer_list<const char*> names) const;

    Reader reader;
    Domain domain{&reader};
    StateTable states;
};

}  // namespace dnf::test
