/*
 * Registers a new-handler that ends the process itself; if it returned, operator new would try the
 * allocation again. The name of the file to remove sits in a static buffer filled beforehand, so
 * the handler needs no memory to find it.
 */
#include "common/out_of_memory.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "common/exit_status.h"

namespace common {

namespace {

char pending_file[4096];

[[noreturn]] void out_of_memory()
{
    std::fflush(stdout);
    if (pending_file[0] != '\0')
        std::remove(pending_file);
    static const char message[] = "ERROR: Out of memory.\n";
    // Nothing here may allocate: write(2) straight to the descriptor.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(EXIT_OUT_OF_MEMORY);
}

}  // namespace

void install_out_of_memory_handler()
{
    std::set_new_handler(out_of_memory);
}

void set_pending_file(const char* path)
{
    // The terminating null must fit too, so at most 4095 characters are kept. A longer path is
    // dropped rather than cut, since a cut name could remove a different file.
    if (path == nullptr || std::strlen(path) >= sizeof pending_file) {
        pending_file[0] = '\0';
        return;
    }
    std::strcpy(pending_file, path);
}

}  // namespace common
