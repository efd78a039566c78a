// The fatal input errors of dnfplan. Each prints its fixed message where the
// user expects it and ends the process with exit status 1; the lines shared
// with the other programs come from common/exit_status.h.
#pragma once

#include <cstddef>
#include <string>

namespace dnf {

// A parse error at the scanner's current token and line:
// "ERROR: MSG at symbol "TOKEN" on line N" on standard error.
[[noreturn]] void fail_parse(const char* msg);
// A character that begins no token: the parse error line prefixed by "SCANNER ".
[[noreturn]] void fail_scanner_character();
// A literal name that no declared fluent gives.
[[noreturn]] void fail_undeclared_literal(const std::string& name);
// More fluents than 16-bit literal numbers can hold.
[[noreturn]] void fail_too_many_fluents(std::size_t count);
// Every product of the initial formula is inconsistent.
[[noreturn]] void fail_inconsistent_init();

}  // namespace dnf
