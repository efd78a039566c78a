/*
 * Reports an input error and ends the process; the parse errors go through common::fail_parse with
 * the current token and line, the others print to standard output and exit themselves.
 */
#include "dnfplan/language/errors.h"

#include "common/exit_status.h"
#include "dnfplan/language/reader.h"

#include <cstdlib>
#include <iostream>

extern char* dnftext;

namespace dnf {

void fail_parse(const char* msg)
{
    common::fail_parse(msg, dnftext, line_number);
}

void fail_scanner_character()
{
    // No line end here, so the parse error line continues this one.
    std::cerr << "SCANNER ";
    fail_parse("");
}

void fail_undeclared_literal(const std::string& name)
{
    std::cout << "ERROR: Literal " << name << " is undeclared.\n"
              << "Check the fluent declaration.\n"
              << std::endl;
    std::exit(common::EXIT_INPUT_ERROR);
}

void fail_too_many_fluents(std::size_t count)
{
    std::cout << "ERROR: Too many fluents: " << count << " (at most 32768)." << std::endl;
    std::exit(common::EXIT_INPUT_ERROR);
}

void fail_inconsistent_init()
{
    std::cout << "\nInitial information is inconsistent!" << std::endl;
    std::exit(common::EXIT_INPUT_ERROR);
}

}  // namespace dnf
