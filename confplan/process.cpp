/*
 * Keeps the state of a child process and guards its changes, while derived classes send the actual
 * signals and call record_end() once the process has ended.
 */
#include "confplan/process.h"

#include <algorithm>
#include <cmath>

namespace confplan {

Limits Limits::until(double deadline, double now, std::size_t memory_mib)
{
    Limits limits;
    // A limit of 0 means none, so a deadline already past must not give 0: deadline 100 at time
    // 103 gives 0.01 seconds.
    limits.seconds = std::isfinite(deadline) ? std::max(deadline - now, 0.01) : 0;
    limits.memory_mib = memory_mib;
    return limits;
}

Process::Process(const std::string& dir, const std::string& name, double started)
    : m_started(started), m_stdout(dir + "/" + name + ".stdout"), m_stderr(dir + "/" + name + ".stderr"),
      m_result(dir + "/" + result_file(name))
{
}

std::string result_file(const std::string& name) { return name + ".result"; }

void Process::kill(bool timed_out)
{
    // A process that ended by itself is not marked as killed afterwards.
    if (m_ended)
        return;
    m_killed = true;
    m_killed_for_time = timed_out;
    end_now();
}

void Process::suspend()
{
    if (m_ended || m_suspended)
        return;
    m_suspended = true;
    stop_now();
}

void Process::resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    if (!m_ended)
        continue_now();
}

void Process::record_end(double at, int exit_code, int signal, double peak_mib)
{
    m_ended = true;
    m_suspended = false;
    m_end = at;
    m_exit_code = exit_code;
    m_signal = signal;
    m_peak_mib = std::max(m_peak_mib, peak_mib);
}

}  // namespace confplan
