/*
 * Prints the fatal messages and ends the process through std::exit, so no function here returns to
 * its caller. The callers do the testing; these functions only report. Errors tied to a place in
 * the input go through yyerror, which adds the current token and line from globals.
 */
#include "errors.h"

#include "exit_status.h"
#include "reader.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

extern char* yytext;

void print_usage(const char* prog_name)
{
    // prog_name must not be null, since a string is built from it.
    const std::string prog = prog_name;
    std::cout << "USAGE:\n"
              << "  " << prog << " input_domain [options]\n"
              << "\n"
              << "OPTIONS:\n"
              << "  -e action1 action2 action3 ...\n"
              << "     Perform a sequence of actions and print out\n"
              << "     results step by step. The planner does not\n"
              << "     search for a plan.\n"
              << "\n"
              << "  -p\n"
              << "     Force the planner to use the possible world semantics (VEK*).\n"
              << "     This option should be used for testing purpose only.\n"
              << "  -o\n"
              << "     Print out decisive sets. Effective only when option -p\n"
              << "     is not specified.\n"
              << "EXAMPLES:\n"
              << "  " << prog << " blw.al\n"
              << "     Find a conformant plan for blw.al. The system will\n"
              << "     automatically detect necessary fluents to be considered.\n"
              << "  " << prog << " blw.al -e \"move(2,table)\" \"move(1,2)\" -p\n"
              << "     Execute the plan [move(2,table);move(1,2)].\n"
              << "     The possible world semantics is used.\n"
              << "\n";
    std::exit(EXIT_INPUT_ERROR);
}

void fail_cannot_open(const char* prog_name, const char* file_name)
{
    std::cerr << prog_name << ": File " << file_name << " cannot be opened." << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void scanner_error()
{
    std::cerr << "SCANNER ";
    yyerror("");
}

void scanner_failure(const char* msg)
{
    std::cerr << msg << std::endl;
    // The one exit here whose status is not EXIT_INPUT_ERROR.
    std::exit(EXIT_SCANNER_FAILURE);
}

void fail_undeclared_literal(const std::string& name)
{
    std::cout << "ERROR: Literal " << name << " is undeclared.\n"
              << "Check the fluent declaration.\n"
              << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void fail_too_many_fluents(std::size_t count)
{
    // Each fluent takes two literal numbers, so 32768 fluents use 0 to 65535, all that 16 bits can
    // hold.
    std::cout << "ERROR: Too many fluents: " << count << " (at most 32768)." << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void fail_inconsistent_init()
{
    std::cout << "\nInitial information is inconsistent!" << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void yyerror(const std::string& msg)
{
    // yytext may be null, which must not be streamed as text; the symbol is then shown as empty.
    std::cerr << "ERROR: " << msg << " at symbol \"" << (yytext ? yytext : "") << "\" on line "
              << line_number << std::endl;
    std::exit(EXIT_INPUT_ERROR);
}

void yyerror(const char* msg)
{
    // The explicit string selects the other overload; passing msg itself would call this function
    // again without end.
    yyerror(std::string(msg));
}
