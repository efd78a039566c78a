// The process-wide reader and timer, constructed in this order before main.
#pragma once

#include "reader.h"
#include "timer.h"

extern Reader reader;
extern Timer timer;
