/*
 * Prepares and guards the places where a run writes, and writes the plan itself. Paths are tested
 * before use without making or opening a file. They are compared in two forms, one that follows a
 * link in the last name and one that keeps that name, because a file can be reached through
 * either. The plan bypasses the stdio buffer, so that a failed write is known while the caller can
 * still report it.
 */
#include "confplan/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace confplan {

void hold_standard_descriptors()
{
    // Goes upwards because open returns the lowest free descriptor: once 0 is held, a closed 1 is
    // normally filled by number 1 itself.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // Standard output read-only, so that its writes fail: a plan must not
        // be lost unnoticed. The log goes nowhere, as asked.
        const int held = open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
        // When open already returned fd there is nothing to move, and closing it would free the
        // number again.
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

bool check_writable(const std::string& path, std::string& reason)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a folder is refused like the folder itself.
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
    // Only a missing name goes on to the test of its folder. Other failures, such as EACCES on the
    // way to the file, are reported as they are.
    if (errno != ENOENT) {
        reason = std::strerror(errno);
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as "plan.txt" has an empty parent path, which stat would not find.
    const std::string folder = parent.empty() ? "." : parent.string();
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        reason = "no folder " + folder;
        return false;
    }
    // Making a file takes write permission on the folder and also search permission, hence X_OK.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "the folder " + folder + " cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

namespace {

// The path with symbolic links, "." and ".." resolved as far as it exists.
std::filesystem::path resolved(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::weakly_canonical(path, error);
    // The fallback works on the text alone: it drops "." and ".." but follows no links.
    return error ? std::filesystem::absolute(path, error).lexically_normal() : whole;
}

// The path with its folder resolved but not its own name: where a file of
// that name is made or removed, when the name is a symbolic link.
std::filesystem::path named(const std::filesystem::path& path)
{
    // For a link out/plan that leads to /data/p this keeps "plan" in the folder out, where
    // resolved gives /data/p.
    const std::filesystem::path parent = path.parent_path();
    return resolved(parent.empty() ? "." : parent) / path.filename();
}

// Whether `name` is `stem` + "." + a number.
bool numbered_name(const std::string& name, const std::string& stem)
{
    // The size test keeps the index in range and asks for at least one character after the dot.
    // With the stem "plan", "plan.12" passes, but "plan." (5 <= 5) does not.
    if (name.size() <= stem.size() + 1 || !name.starts_with(stem) || name[stem.size()] != '.')
        return false;
    return std::all_of(name.begin() + static_cast<long>(stem.size()) + 1, name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

bool same_file(const std::string& a, const std::string& b)
{
    std::error_code error;
    // Finds hard links, which no comparison of names can. For files not yet made it cannot say
    // yes, and the names below decide.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    return resolved(a) == resolved(b) || named(a) == named(b);
}

bool numbered_file_of(const std::string& path, const std::string& file)
{
    const std::filesystem::path target = named(file);
    // With `file` "plan", a link "x" that leads to "plan.3" in the same folder counts, and so does
    // a link called "plan.3" that leads elsewhere.
    for (const std::filesystem::path& where : {named(path), resolved(path)})
        if (where.parent_path() == target.parent_path() &&
            numbered_name(where.filename().string(), target.filename().string()))
            return true;
    return false;
}

void remove_numbered_files(const std::string& file)
{
    const std::filesystem::path target = named(file);
    std::error_code error;
    // Collected first and removed afterwards, since it is unspecified whether a directory iterator
    // notices entries that vanish during the walk.
    std::vector<std::filesystem::path> numbered;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(target.parent_path(), error)) {
        if (numbered_name(entry.path().filename().string(), target.filename().string()) &&
            !entry.is_directory(error))
            numbered.push_back(entry.path());
    }
    // A file that cannot be removed is passed over, and the others are still tried.
    for (const std::filesystem::path& path : numbered)
        std::filesystem::remove(path, error);
}

bool print_plan(const std::vector<std::string>& plan, std::string& reason, const std::string& cost_line)
{
    std::string text;
    for (const std::string& action : plan)
        text += action + "\n";
    // Under unit cost the cost is the number of actions: three actions give "; cost = 3 (unit
    // cost)", and an empty plan prints just this line with 0.
    text += (cost_line.empty() ? "; cost = " + std::to_string(plan.size()) + " (unit cost)" : cost_line) + "\n";
    // Straight to the descriptor: the stream's buffer would hide the error.
    std::fflush(stdout);
    std::string_view rest = text;
    // write may take only a part, as on a pipe: when 60 of 100 bytes are taken, the next turn
    // sends the last 40.
    while (!rest.empty()) {
        const ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for it.
            reason = std::strerror(written < 0 ? errno : EIO);
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace confplan
