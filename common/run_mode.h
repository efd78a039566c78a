// What a planner run does (search or execute a given plan), its action list
// when it executes, and approxplan's approximation.
#pragma once

#include <list>
#include <string>

namespace common {

using RawPlan = std::list<std::string>;

enum Semantics { PC = 0, PH = 1 };
enum Task { SEARCH = 0, DOPLAN = 1 };

}  // namespace common
