// The process-wide domain reader and phase timer of dnfplan.
#pragma once

#include "reader.h"
#include "timer.h"

extern Reader reader;
extern Timer timer;
