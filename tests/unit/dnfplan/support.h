// Helpers of the dnfplan unit tests: parsing domain text and running code
// that may end the process.
#pragma once

#include "planner.h"
#include "reader.h"
#include "timer.h"

#include <functional>
#include <memory>
#include <string>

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

// A planner over a parsed domain with its tables sized and its domain and
// goal built (standard output of the building is discarded).
struct Fixture {
    explicit Fixture(const std::string& text);
    Literal lit(const std::string& name) const { return planner->ground(name); }
    // A new temporary state holding the named literals.
    State* state(std::initializer_list<const char*> names);
    Bitset term(std::initializer_list<const char*> names) const;

    Reader reader;
    Timer timer;
    std::unique_ptr<Planner> planner;
};

// Everything that `body` writes to standard output.
std::string capture_stdout(const std::function<void()>& body);
