#include "confplan/scratch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace confplan {

namespace {

constexpr const char* PREFIX = "confplan-";
constexpr const char* OWNER_FILE = "owner";

// The start time of a process, in clock ticks after boot (field 22 of
// /proc/PID/stat); empty when there is no such process. With the pid it
// names a process even after its pid is reused.
std::string start_time(const std::string& pid)
{
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return "";
    // The command name, field 2, is in parentheses and may hold blanks.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return "";
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int k = 3; k <= 22 && fields >> field; ++k) {
    }
    return field;
}

// The process-id namespace of this process: process ids of another one (a
// container sharing the folder) say nothing here.
std::string pid_namespace()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/ns/pid", error).string();
}

// Whether the owner file of a scratch folder names a live process; a folder
// without one (being made, or of another kind) or of another namespace
// counts as owned.
bool owner_alive(const std::filesystem::path& folder)
{
    std::ifstream in(folder / OWNER_FILE);
    std::string pid, started, space;
    if (!(in >> pid >> started >> space) || space != pid_namespace())
        return true;
    return start_time(pid) == started;
}

}  // namespace

std::string temporary_folder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

void remove_abandoned_scratch(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        struct stat info {};
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(PREFIX) || lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != getuid())
            continue;
        if (!owner_alive(entry.path()))
            std::filesystem::remove_all(entry.path(), error);
    }
}

bool ScratchFolder::make(std::string& error)
{
    const std::string folder = temporary_folder();
    remove_abandoned_scratch(folder);
    std::string pattern = folder + "/" + PREFIX + "XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a scratch directory in " + folder;
        return false;
    }
    m_path = pattern;
    // Written beside, then renamed: a run that looks meanwhile sees a whole
    // owner file or none.
    const std::string pid = std::to_string(getpid());
    const std::string owner = m_path + "/" + OWNER_FILE;
    std::ofstream(owner + ".new") << pid << " " << start_time(pid) << " " << pid_namespace() << "\n";
    if (std::rename((owner + ".new").c_str(), owner.c_str()) != 0) {
        error = "cannot write in the scratch directory " + m_path;
        return false;
    }
    return true;
}

void ScratchFolder::remove()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    m_path.clear();
}

}  // namespace confplan
