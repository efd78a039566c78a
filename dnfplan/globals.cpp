// The process-wide reader and timer, created before main runs (reader first).
#include "globals.h"

namespace dnf {

Reader reader;
common::Timer timer;

}  // namespace dnf
