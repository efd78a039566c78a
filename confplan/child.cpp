#include "confplan/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace confplan {

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

void on_stop_signal(int sig) { g_stop_signal = sig; }

sigset_t child_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    return set;
}

// In the child between fork and exec: a failure is told on the error file
// and ends the child with status 127.
[[noreturn]] void child_fails(const char* what)
{
    const char* reason = std::strerror(errno);
    (void)!write(STDERR_FILENO, what, std::strlen(what));
    (void)!write(STDERR_FILENO, ": ", 2);
    (void)!write(STDERR_FILENO, reason, std::strlen(reason));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(127);
}

}  // namespace

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Limits Limits::until(double deadline, std::size_t memory_mib)
{
    Limits limits;
    limits.seconds = std::isfinite(deadline) ? std::max(deadline - now(), 0.01) : 0;
    limits.memory_mib = memory_mib;
    return limits;
}

bool Child::start(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                  const std::string& name, const Limits& limits, std::string& error)
{
    m_stdout = dir + "/" + name + ".stdout";
    m_stderr = dir + "/" + name + ".stderr";
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const int out = open(m_stdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(m_stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || err < 0) {
        error = "cannot write in " + dir + ": " + std::strerror(errno);
        if (out >= 0)
            close(out);
        if (err >= 0)
            close(err);
        return false;
    }
    m_started = now();
    m_pid = fork();
    if (m_pid == 0) {
        setpgid(0, 0);
        const sigset_t set = child_signal_set();
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        const int in = open("/dev/null", O_RDONLY);
        if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
            _exit(127);
        if (chdir(dir.c_str()) != 0)
            child_fails("chdir");
        if (limits.memory_mib > 0) {
            const rlim_t bytes = static_cast<rlim_t>(limits.memory_mib) << 20;
            const rlimit memory{bytes, bytes};
            if (setrlimit(RLIMIT_AS, &memory) != 0)
                child_fails("setrlimit");
        }
        if (limits.seconds > 0) {
            // The parent ends the child at its deadline; the CPU limit is the
            // backstop should the parent itself be stopped.
            const rlim_t seconds = static_cast<rlim_t>(std::ceil(limits.seconds)) + 1;
            const rlimit cpu{seconds, seconds + 1};
            if (setrlimit(RLIMIT_CPU, &cpu) != 0)
                child_fails("setrlimit");
        }
        execv(program.c_str(), argv.data());
        child_fails(program.c_str());
    }
    close(out);
    close(err);
    if (m_pid < 0) {
        error = std::string("cannot start a process: ") + std::strerror(errno);
        return false;
    }
    setpgid(m_pid, m_pid);  // also here, so that kill() works before the child runs
    return true;
}

void Child::kill(bool timed_out)
{
    if (!running())
        return;
    m_killed = true;
    m_killed_for_time = timed_out;
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
}

bool Child::reap()
{
    if (m_ended)
        return true;
    if (m_pid <= 0)
        return false;
    int status = 0;
    rusage usage{};
    const pid_t got = wait4(m_pid, &status, WNOHANG, &usage);
    if (got != m_pid)
        return false;
    m_ended = true;
    m_end = now();
    m_peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (WIFEXITED(status)) {
        m_exit_code = WEXITSTATUS(status);
    } else {
        m_exit_code = -1;
        m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return true;
}

double Child::memory_mib() const
{
    if (!running())
        return m_peak_mib;
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

void block_child_signals()
{
    const sigset_t set = child_signal_set();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void wait_for_child(double seconds)
{
    const sigset_t set = child_signal_set();
    if (seconds < 0)
        seconds = 0;
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds);
    timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
    sigtimedwait(&set, nullptr, &timeout);
}

void install_stop_handlers()
{
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
}

bool stop_requested() { return g_stop_signal != 0; }

int stop_signal() { return g_stop_signal; }

std::string read_text(const std::string& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (!in)
        return text;
    text.resize(limit);
    in.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace confplan
