/*
 * Runs scripted processes on a simulated clock. start() asks the scripter for a script and appends
 * one entry to each of the runner's parallel vectors; the FakeProcess keeps that index and a
 * reference to the runner, which must outlive it. wait() only moves the clock, and a process ends,
 * with its files written, when reap() is next called at or after its end time.
 */
#include "fake_runner.h"

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace confplan_test {

bool Started::has(const std::string& word) const { return std::find(args.begin(), args.end(), word) != args.end(); }

class FakeProcess : public confplan::Process {
public:
    FakeProcess(FakeRunner& runner, std::size_t index, Script script, const std::string& dir,
                const std::string& name)
        : Process(dir, name, runner.now()), m_runner(runner), m_index(index), m_script(std::move(script)),
          m_dir(dir)
    {
    }

    bool reap() override
    {
        if (!running())
            return true;
        // A killed process ends at the moment of the kill, however late it is reaped, and leaves
        // none of its scripted output or files.
        if (m_killed_at >= 0) {
            end(m_killed_at, -1, SIGKILL);
            return true;
        }
        if (suspended() || m_runner.now() < m_runner.m_ends[m_index])
            return false;
        std::ofstream(stdout_path()) << m_script.out;
        std::ofstream(stderr_path()) << m_script.err;
        for (const auto& [name, text] : m_script.files)
            std::ofstream(m_dir + "/" + name) << text;
        if (!m_script.result.empty())
            std::ofstream(result_path()) << m_script.result;
        end(m_runner.m_ends[m_index], m_script.signal ? -1 : m_script.exit_code, m_script.signal);
        return true;
    }

    double memory_mib() const override { return 5; }
    double address_space_mib() const override { return m_script.address_space; }
    bool set_memory_limit(std::size_t mib) override
    {
        note_memory_limit(mib);
        m_runner.m_started[m_index].memory_limits.push_back(mib);
        return true;
    }

private:
    void end_now() override
    {
        // Only notes the kill; the process counts as running until reap() records the end.
        m_killed_at = m_runner.now();
        m_runner.m_started[m_index].killed = true;
    }
    void stop_now() override
    {
        m_stopped_at = m_runner.now();
        ++m_runner.m_started[m_index].suspensions;
        m_runner.m_suspended[m_index] = true;
    }
    void continue_now() override
    {
        // Shifts the end by the pause: due at 1010, stopped at 1004 and continued at 1007, it now
        // ends at 1013.
        m_runner.m_ends[m_index] += m_runner.now() - m_stopped_at;
        m_runner.m_suspended[m_index] = false;
    }

    void end(double at, int exit_code, int signal)
    {
        record_end(at, exit_code, signal, 7);
        --m_runner.m_running;
        m_runner.m_ends[m_index] = at;
    }

    FakeRunner& m_runner;
    // An index, since later starts may reallocate the runner's vectors.
    std::size_t m_index;
    Script m_script;
    std::string m_dir;
    double m_killed_at = -1;
    double m_stopped_at = 0;
};

std::unique_ptr<confplan::Process> FakeRunner::start(const std::string& program,
                                                     const std::vector<std::string>& args, const std::string& dir,
                                                     const std::string& name, const confplan::Limits& limits,
                                                     std::string&)
{
    const Started started{std::filesystem::path(program).filename().string(), args, name, limits, m_now, false, 0, {}};
    Script script = m_scripter(started);
    m_started.push_back(started);
    m_ends.push_back(m_now + script.seconds);
    m_suspended.push_back(false);
    ++m_running;
    // A result left by an earlier start of the same name would otherwise be read as this one's.
    std::filesystem::remove(dir + "/" + confplan::result_file(name));
    auto process = std::make_unique<FakeProcess>(*this, m_started.size() - 1, std::move(script), dir, name);
    process->set_memory_limit(limits.memory_mib);
    // The starting limit was just recorded by set_memory_limit(); clearing leaves only later
    // changes in the list.
    m_started.back().memory_limits.clear();
    return process;
}

void FakeRunner::wait(double seconds)
{
    double next = m_now + seconds;
    for (std::size_t k = 0; k < m_ends.size(); ++k)
        if (m_ends[k] > m_now && !m_started[k].killed && !m_suspended[k])
            next = std::min(next, m_ends[k]);
    m_now = std::max(m_now, next);
}

}  // namespace confplan_test
