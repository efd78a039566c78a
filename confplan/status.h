// The exit statuses of confplan, the codes that portfolio planners' users
// already script against.
#pragma once

namespace confplan {

enum Status {
    SOLVED = 0,          // plan found and validated (with --validate: the plan is valid)
    PLAN_INVALID = 1,    // --validate only: the plan fails
    UNSOLVABLE = 11,     // proven unsolvable by a complete search
    NO_PLAN = 12,        // no plan found, not proven unsolvable
    OUT_OF_MEMORY = 22,  // the methods ran out of memory
    OUT_OF_TIME = 23,    // the time limit was reached
    INTERNAL_ERROR = 32,
    INPUT_ERROR = 33,    // usage, unreadable or malformed input
    UNSUPPORTED = 34,    // a construct outside conformant planning
};

// What the status means, as the log and the JSON record say it.
const char* status_text(Status status);

}  // namespace confplan
