// A child process as the portfolio and the validation see it, and the runner
// that starts such processes and keeps the time. Child (child.h) is the real
// one; the portfolio's tests stand in scripted processes and a clock of their
// own, so the stage machine can be tried without planners or waiting.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace confplan {

struct Limits {
    double seconds = 0;          // CPU-time limit; 0: none
    std::size_t memory_mib = 0;  // address-space limit; 0: none
    // The most that limit may later be raised to (set_memory_limit); 0: the
    // limit itself.
    std::size_t memory_ceiling_mib = 0;

    // The limits of a child that must end by `deadline` (infinite for none)
    // when the clock says `now`; a deadline already past still limits.
    static Limits until(double deadline, double now, std::size_t memory_mib);
};

class Process {
public:
    virtual ~Process() = default;

    // Ends the process at once; `timed_out` records why.
    void kill(bool timed_out);
    // Stops the process where it is, and lets it go on from there: another
    // process takes its core meanwhile, and it keeps its memory.
    void suspend();
    void resume();
    // Takes the process's end if it has ended; true once it has.
    virtual bool reap() = 0;
    // Resident memory now; 0 when unknown.
    virtual double memory_mib() const = 0;
    // The address space it holds now (what its limit bounds); 0 when unknown.
    virtual double address_space_mib() const = 0;
    // Sets its address-space limit, at most the ceiling it started with;
    // false when that cannot be done.
    virtual bool set_memory_limit(std::size_t mib) = 0;

    bool running() const { return !m_ended; }
    bool suspended() const { return m_suspended; }
    // Its address-space limit now; 0: none.
    std::size_t memory_limit() const { return m_memory_limit; }
    bool killed() const { return m_killed; }
    bool killed_for_time() const { return m_killed_for_time; }
    // After the end: the exit code, or -1 when a signal ended it.
    int exit_code() const { return m_exit_code; }
    int signal() const { return m_signal; }
    double peak_mib() const { return m_peak_mib; }
    // Start and end on the runner's clock.
    double started() const { return m_started; }
    double ended_at() const { return m_end; }
    const std::string& stdout_path() const { return m_stdout; }
    const std::string& stderr_path() const { return m_stderr; }
    // The result file it writes under --result (result_file(name)).
    const std::string& result_path() const { return m_result; }

protected:
    Process(const std::string& dir, const std::string& name, double started);
    // Sends the end; kill() has recorded why.
    virtual void end_now() = 0;
    // Send the stop and the continue of suspend() and resume().
    virtual void stop_now() = 0;
    virtual void continue_now() = 0;
    void note_memory_limit(std::size_t mib) { m_memory_limit = mib; }
    // Records the end: an exit code (or -1 and the signal) and the peak memory.
    void record_end(double at, int exit_code, int signal, double peak_mib);

private:
    bool m_ended = false;
    bool m_suspended = false;
    std::size_t m_memory_limit = 0;
    bool m_killed = false;
    bool m_killed_for_time = false;
    int m_exit_code = -1;
    int m_signal = 0;
    double m_peak_mib = 0;
    double m_started = 0;
    double m_end = 0;
    std::string m_stdout;
    std::string m_stderr;
    std::string m_result;
};

// The name of the result file of a process named `name`, in its folder:
// the word after "--result" on its command line.
std::string result_file(const std::string& name);

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Starts `program` with `args` (after its name) in `dir`; standard input
    // is /dev/null, standard output and error go to dir/NAME.stdout and
    // dir/NAME.stderr; the result file of an earlier process of that name is
    // removed first. Null, with `error` set, when it cannot be started.
    virtual std::unique_ptr<Process> start(const std::string& program, const std::vector<std::string>& args,
                                           const std::string& dir, const std::string& name, const Limits& limits,
                                           std::string& error) = 0;
    // Waits until some process ends or `seconds` pass.
    virtual void wait(double seconds) = 0;
    // Seconds on a monotonic clock.
    virtual double now() const = 0;
};

}  // namespace confplan
