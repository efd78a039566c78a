/*
 * Reads plan files into numbered steps and writes them by way of a temporary file. The writer
 * fills path + ".part", renames it to path only after a close without error, and then passes the
 * actions to the run's result. The temporary's name stays registered with set_pending_file for as
 * long as the file may exist.
 */
#include "common/plan_file.h"

#include <cstdio>
#include <algorithm>
#include <fstream>

#include "common/out_of_memory.h"
#include "common/result_file.h"

namespace common {

namespace {

// The '\r' keeps action names clear of it when a file has CRLF line ends.
const char* const BLANKS = " \t\r\f\v";

}  // namespace

bool read_plan_file(const std::string& path, std::vector<PlanStep>& steps)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a ';' find gives npos, which erase would answer with an exception; the size
        // makes it erase nothing.
        line.erase(std::min(line.find(';'), line.size()));
        const auto first = line.find_first_not_of(BLANKS);
        if (first == std::string::npos)
            continue;
        const auto last = line.find_last_not_of(BLANKS);
        steps.push_back({number, line.substr(first, last - first + 1)});
    }
    // The normal end of the file also sets the fail bit, so only the bad bit tells a read error.
    // Steps read before it stay in the vector.
    return !in.bad();
}

std::string unit_cost_line(std::size_t length)
{
    return "; cost = " + std::to_string(length) + " (unit cost)";
}

bool write_plan_file(const std::string& path, const std::vector<std::string>& actions)
{
    return write_plan_file(path, actions, unit_cost_line(actions.size()));
}

bool write_plan_file(const std::string& path, const std::vector<std::string>& actions, const std::string& cost_line)
{
    const std::string temporary = path + ".part";
    set_pending_file(temporary.c_str());
    bool written;
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& action : actions)
            out << action << '\n';
        out << cost_line << '\n';
        // Closing flushes the buffer, so a write error such as a full disk shows in the stream's
        // state tested next.
        out.close();
        written = static_cast<bool>(out);
    }
    written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written)
        std::remove(temporary.c_str());
    set_pending_file(nullptr);
    if (written)
        set_result_plan(actions);
    return written;
}

}  // namespace common
