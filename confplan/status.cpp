/*
 * Maps an exit status to a fixed phrase in static storage, which callers never free.
 */
#include "confplan/status.h"

namespace confplan {

const char* status_text(Status status)
{
    switch (status) {
    case SOLVED: return "plan found and validated";
    case PLAN_INVALID: return "the plan is not valid";
    case UNSOLVABLE: return "proven unsolvable";
    case NO_PLAN: return "no plan found, not proven unsolvable";
    case OUT_OF_MEMORY: return "out of memory";
    case OUT_OF_TIME: return "out of time";
    case INTERNAL_ERROR: return "internal error";
    case INPUT_ERROR: return "input error";
    case UNSUPPORTED: return "unsupported construct";
    case OUTPUT_ERROR: return "output error";
    case SIGNALLED: return "stopped by a signal";
    }
    // Reached only by a value outside the cases; with no default label, a compiler can warn when a
    // new status lacks its phrase.
    return "";
}

}  // namespace confplan
