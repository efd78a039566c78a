// The fixed fatal messages of dnfplan. Each prints its text where the user
// expects it and ends the process with the matching exit status.
#pragma once

#include <string>

// Usage text on standard output, exit status 1.
[[noreturn]] void print_usage(const char* prog_name);
// "PROG: File NAME cannot be opened." on standard error, exit status 1.
[[noreturn]] void fail_cannot_open(const char* prog_name, const char* file_name);
// A character that begins no token: reported as a parse error prefixed by "SCANNER ".
[[noreturn]] void scanner_error();
// The scanner's input machinery failed (read error, buffer overflow), exit status 2.
[[noreturn]] void scanner_failure(const char* msg);
// A literal name that no declared fluent gives, exit status 1.
[[noreturn]] void fail_undeclared_literal(const std::string& name);
// More fluents than 16-bit literal numbers can hold, exit status 1.
[[noreturn]] void fail_too_many_fluents(std::size_t count);
// Every product of the initial formula is inconsistent, exit status 1.
[[noreturn]] void fail_inconsistent_init();

// Parse errors: "ERROR: MSG at symbol "TOKEN" on line N" on standard error, exit status 1.
[[noreturn]] void yyerror(const char* msg);
[[noreturn]] void yyerror(const std::string& msg);
