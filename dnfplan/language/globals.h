// The process-wide domain reader and phase timer of dnfplan.
#pragma once

#include "dnfplan/language/reader.h"
#include "common/timer.h"

namespace dnf {

extern Reader reader;
extern common::Timer timer;

}  // namespace dnf
