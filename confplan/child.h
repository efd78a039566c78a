// Programs run as child processes of confplan: in a directory of their own,
// with standard output and error in files there, in a process group of
// their own, under resource limits (address space, CPU time) set in the
// child before exec. A child dies with confplan, however confplan ends: it
// asks the kernel for SIGKILL at its parent's death, and checks that the
// parent was still there when it asked; that holds for a child stopped by
// suspend() too, since SIGKILL reaches a stopped process.
//
// The parent blocks SIGCHLD (block_child_signals) and waits with
// wait_for_child, which wakes as soon as any child ends.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "confplan/process.h"

namespace confplan {

// Seconds on a monotonic clock.
double now();

class Child : public Process {
public:
    // Starts the program as ProcessRunner::start says; null, with `error`
    // set, when it cannot be started.
    static std::unique_ptr<Child> start(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& dir, const std::string& name, const Limits& limits,
                                        std::string& error);

    bool reap() override;
    // Resident memory and address space now, from /proc.
    double memory_mib() const override;
    double address_space_mib() const override;
    // The soft address-space limit (prlimit), under the hard one it started with.
    bool set_memory_limit(std::size_t mib) override;

private:
    Child(const std::string& dir, const std::string& name, pid_t pid, const Limits& limits);
    void end_now() override;
    // SIGSTOP and SIGCONT to its process group.
    void stop_now() override;
    void continue_now() override;
    // A "VmRSS:" or "VmSize:" line of /proc/PID/status, in MiB.
    double status_mib(const char* field) const;

    pid_t m_pid;
};

// The runner of real child processes, on the monotonic clock.
class ChildRunner : public ProcessRunner {
public:
    std::unique_ptr<Process> start(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& dir, const std::string& name, const Limits& limits,
                                   std::string& error) override;
    void wait(double seconds) override;
    double now() const override;
};

// In a child just forked from `parent`: its own process group, SIGKILL when
// the parent dies, the signal mask and SIGPIPE as a fresh program expects
// them. False when the parent is already gone (the child must then end).
bool become_child_of(pid_t parent);

// Blocks SIGCHLD, so that wait_for_child can take it; call before the first start.
void block_child_signals();
// Waits until some child ends or `seconds` pass.
void wait_for_child(double seconds);

// SIGINT, SIGTERM and SIGHUP only set a flag, so that the children can be
// ended and the scratch folder removed before confplan ends;
// stop_requested() tells whether one came. SIGPIPE is ignored: a closed
// output is a failed write, reported as such.
void install_stop_handlers();
// Whether a stop signal came or an output failed.
bool stop_requested();
// The stop signal that came; 0 for none.
int stop_signal();
// A write to standard output or error failed (its reader is gone, say): the
// run stops as after a signal, and ends with an output error.
void note_output_failure();
bool output_failed();

// Holds off the stop signals while the run sets up what a stop must undo
// (the scratch folder, the handlers); one that comes meanwhile is taken
// when the object goes.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
};

// The text of a file (at most `limit` bytes); empty when it cannot be read.
std::string read_text(const std::string& path, std::size_t limit = 1 << 20);

}  // namespace confplan
