// How the translation ends on input it cannot translate: "ERROR: message" on
// standard error after what standard output holds, status 1.
#pragma once

#include <string>

namespace al {

[[noreturn]] void fail(const std::string& message);

}  // namespace al
