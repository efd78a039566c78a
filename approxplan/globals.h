// The process-wide reader and timer, constructed in this order before main.
#pragma once

#include <ostream>

#include "reader.h"
#include "timer.h"

extern Reader reader;
extern Timer timer;

// Where the front end writes its notices and non-fatal errors (an undeclared
// variable, unsupported constraints): standard output for approxplan;
// pddl2al sends them to standard error, since its standard output holds only
// the translation.
extern std::ostream* message_stream;
