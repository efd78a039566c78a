/*
 * Ends the run when the input cannot be used: each function reports the fault on a standard stream
 * and leaves the process without returning. Where the result file should show the error too, it is
 * noted before the exit.
 */
#include "dnfplan/language/errors.h"

#include "common/exit_status.h"
#include "common/literal.h"
#include "common/result_file.h"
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
    std::cerr << "SCANNER ";
    // The note has to come before fail_parse, which does not return. A null dnftext becomes an
    // empty text here, since a std::string cannot be built from null.
    common::note_result_error("SCANNER ERROR:  at symbol \"" + std::string(dnftext ? dnftext : "") + "\" on line " +
                              std::to_string(line_number));
    fail_parse("");
}

void fail_undeclared_literal(const std::string& name)
{
    std::cout << "ERROR: Literal " << name << " is undeclared.\n"
              << "Check the fluent declaration.\n"
              << std::endl;
    common::note_result_error("ERROR: Literal " + name + " is undeclared.");
    std::exit(common::EXIT_INPUT_ERROR);
}

void fail_too_many_fluents(std::size_t count)
{
    std::cout << "ERROR: Too many fluents: " << count << " (at most " << common::MAX_FLUENTS << ")." << std::endl;
    const std::string limit = "Too many fluents: " + std::to_string(count) + " (at most " +
                              std::to_string(common::MAX_FLUENTS) + ")";
    common::note_result_limit("ERROR: " + limit + ".", limit);
    // std::exit does not come back to the caller, so the count is handed over before it.
    common::set_result_number("fluents", static_cast<long>(count));
    std::exit(common::EXIT_INPUT_ERROR);
}

void fail_inconsistent_init()
{
    std::cout << "\nInitial information is inconsistent!" << std::endl;
    common::note_result_error("Initial information is inconsistent!");
    std::exit(common::EXIT_INPUT_ERROR);
}

}  // namespace dnf
