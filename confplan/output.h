// Where a run's results go, and the checks that they can go there: the plan
// on standard output and in --plan-file, the record in --json. The files are
// checked before the search, so that an hour of search does not end in a
// path that cannot be written; a write that fails at the end is still an
// error of its own (OUTPUT_ERROR), never a silent loss.
#pragma once

#include <string>
#include <vector>

namespace confplan {

// Opens /dev/null on any of the standard descriptors that is closed, so that
// no file the run opens takes its number: a closed standard output must fail
// its writes, not fill a child's file; a closed standard error drops the
// log. Call first.
void hold_standard_descriptors();

// Whether a file can be written at `path`: an existing file that is not a
// folder and is writable, or a new name in a folder that is writable.
// False, with `reason` set, when it cannot.
bool check_writable(const std::string& path, std::string& reason);

// Whether two paths name one file: the same path once symbolic links, "."
// and ".." are resolved (also for a file not yet made), or one file under
// two names (a hard link).
bool same_file(const std::string& a, const std::string& b);

// Whether `path` is one of the numbered files FILE.1, FILE.2, ... of
// `file` (FILE.N, N a number), by its own name or where it leads.
bool numbered_file_of(const std::string& path, const std::string& file);

// Removes the numbered files FILE.N of `file` (N a number, nothing else)
// that an earlier --anytime run left; folders are kept.
void remove_numbered_files(const std::string& file);

// Writes the plan on standard output as one action per line, then
// "; cost = N (unit cost)"; false, with `reason` set, when the write fails.
// `cost_line`, when given, in place of the last line (a plan of general cost).
bool print_plan(const std::vector<std::string>& plan, std::string& reason, const std::string& cost_line = "");

}  // namespace confplan
