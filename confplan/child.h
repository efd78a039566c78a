// One program run as a child process: in a directory of its own, with its
// standard output and error in files there, its own process group, and
// resource limits (address space, CPU time) set in the child before exec.
// The parent blocks SIGCHLD (block_child_signals) and waits with
// wait_for_child, which wakes as soon as any child ends.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace confplan {

// Seconds on a monotonic clock.
double now();

struct Limits {
    double seconds = 0;        // CPU-time limit; 0: none
    std::size_t memory_mib = 0;  // address-space limit; 0: none

    // The limits of a child that must end by `deadline` (on now()'s clock,
    // infinite for none); a deadline already past still limits.
    static Limits until(double deadline, std::size_t memory_mib);
};

class Child {
public:
    // Starts `program` with `args` (after its name) in `dir`; standard input
    // is /dev/null, standard output and error go to dir/NAME.stdout and
    // dir/NAME.stderr. False, with `error` set, when it cannot be started.
    bool start(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
               const std::string& name, const Limits& limits, std::string& error);

    // Ends the child's process group at once; `timed_out` records why.
    void kill(bool timed_out);

    // Takes the child's end if it has ended; true once it has.
    bool reap();

    // Resident memory now, from /proc; 0 when unknown.
    double memory_mib() const;

    bool running() const { return m_pid > 0 && !m_ended; }
    bool ended() const { return m_ended; }
    bool killed_for_time() const { return m_killed_for_time; }
    bool killed() const { return m_killed; }
    // After the end: the exit code, or -1 when a signal ended it.
    int exit_code() const { return m_exit_code; }
    int signal() const { return m_signal; }
    double peak_mib() const { return m_peak_mib; }
    double started() const { return m_started; }
    double seconds() const { return (m_ended ? m_end : now()) - m_started; }
    const std::string& stdout_path() const { return m_stdout; }
    const std::string& stderr_path() const { return m_stderr; }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    bool m_killed = false;
    bool m_killed_for_time = false;
    int m_exit_code = -1;
    int m_signal = 0;
    double m_peak_mib = 0;
    double m_started = 0;
    double m_end = 0;
    std::string m_stdout;
    std::string m_stderr;
};

// Blocks SIGCHLD, so that wait_for_child can take it; call before the first start.
void block_child_signals();
// Waits until some child ends or `seconds` pass.
void wait_for_child(double seconds);

// SIGINT, SIGTERM and SIGHUP only set a flag, so that the children can be
// ended before confplan ends; stop_requested() tells whether one came.
void install_stop_handlers();
bool stop_requested();
int stop_signal();

// The text of a file (at most `limit` bytes); empty when it cannot be read.
std::string read_text(const std::string& path, std::size_t limit = 1 << 20);

}  // namespace confplan
