/*
 * Defines the shared front-end objects; messages go to std::cout unless redirected.
 */
#include "globals.h"

#include <iostream>

Reader reader;
Timer timer;
std::ostream* message_stream = &std::cout;
