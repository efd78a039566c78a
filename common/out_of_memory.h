// A clean end when memory runs out: instead of an abort on std::bad_alloc,
// what was printed is flushed, a partly written output file is removed, and
// the process ends with "ERROR: Out of memory." and status EXIT_OUT_OF_MEMORY.
#pragma once

namespace common {

// Makes every failed allocation through operator new end the run as above.
void install_out_of_memory_handler();

// The file to remove if memory runs out while it is being written; null when
// none. The name is copied into a fixed buffer (the handler cannot allocate).
void set_pending_file(const char* path);

}  // namespace common
