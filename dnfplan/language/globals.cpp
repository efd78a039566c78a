// The process-wide reader and timer, created before main runs (reader first).
#include "dnfplan/language/globals.h"

namespace dnf {

Reader reader;
common::Timer timer;

}  // namespace dnf
