// How the translation ends on input it cannot translate: "ERROR: message" on
// standard error after what standard output holds, status 1; and on a problem
// it shows to have no plan.
#pragma once

#include <string>

namespace al {

[[noreturn]] void fail(const std::string& message);
// The same for a limit of the translation, not a fault of the input: the
// result file says "limit", with `what` as the limit.
[[noreturn]] void fail_limit(const std::string& message, const std::string& what);
// The problem has no plan, which the translation shows without a search (a
// goal that holds in no state): message on standard error, status 4, as a
// search that met every belief state without a plan ends.
[[noreturn]] void no_plan(const std::string& message);

}  // namespace al
