#include "globals.h"

Reader reader;
Timer timer;
