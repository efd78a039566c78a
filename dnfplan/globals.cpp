// The process-wide reader and timer, created before main runs (reader first).
#include "globals.h"

Reader reader;
Timer timer;
