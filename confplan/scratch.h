// The run's scratch folder, $TMPDIR/confplan-XXXXXX (private to the user):
// the rewritten problem, the translation and every child's files. It holds
// an owner file with confplan's process id, its start time and its process-id
// namespace, so that a later run recognises a folder whose owner is gone
// (killed by SIGKILL, which nothing can catch) and removes it.
#pragma once

#include <string>

namespace confplan {

class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { remove(); }

    // Removes the folders of runs whose owner is gone, then makes this run's
    // folder; false, with `error` set, when it cannot be made.
    bool make(std::string& error);
    // Removes the folder and everything in it.
    void remove();

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The folder of temporary files: $TMPDIR, or /tmp.
std::string temporary_folder();

// Removes every confplan-* folder of `folder` that belongs to this user and
// whose owner file names a process that is no longer running.
void remove_abandoned_scratch(const std::string& folder);

}  // namespace confplan
