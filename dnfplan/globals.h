// The process-wide domain reader and phase timer of dnfplan.
#pragma once

#include "reader.h"
#include "timer.h"

namespace dnf {

extern Reader reader;
extern common::Timer timer;

}  // namespace dnf
