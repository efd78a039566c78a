/*
 * Guards the places where results are written: it fills closed standard descriptors, tests a path
 * before the work starts and writes the plan past the stdio buffer. The two functions that can
 * fail return false with a reason fit for a message.
 */
#include "confplan/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace confplan {

void hold_standard_descriptors()
{
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // F_GETFD fails with EBADF only when the descriptor is closed, so open ones are left
        // alone.
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // Standard output read-only, so that its writes fail: a plan must not
        // be lost unnoticed. The log goes nowhere, as asked.
        const int held = open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
        // open returns the lowest free number, which is normally `fd` itself; the copy is needed
        // only when a lower one is still closed.
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

bool check_writable(const std::string& path, std::string& reason)
{
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            reason = "is a directory";
            return false;
        }
        if (access(path.c_str(), W_OK) != 0) {
            reason = std::strerror(errno);
            return false;
        }
        return true;
    }
    // Only a missing name may still be created; its folder is checked next.
    if (errno != ENOENT) {
        reason = std::strerror(errno);
        return false;
    }
    // "plan.txt" has an empty parent and is checked in ".", "out/plan.txt" in "out".
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        reason = "no folder " + folder;
        return false;
    }
    // Creating a file needs search permission on the folder as well as write permission.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "the folder " + folder + " cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool print_plan(const std::vector<std::string>& plan, std::string& reason)
{
    std::string text;
    for (const std::string& action : plan)
        text += action + "\n";
    text += "; cost = " + std::to_string(plan.size()) + " (unit cost)\n";
    // Straight to the descriptor: the stream's buffer would hide the error.
    std::fflush(stdout);
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is treated as an I/O error, or the loop could spin forever.
        if (written <= 0) {
            reason = std::strerror(written < 0 ? errno : EIO);
            return false;
        }
        // A pipe may take only part of the text, so the rest goes round again.
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace confplan
