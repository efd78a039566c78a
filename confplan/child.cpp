#include "confplan/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>

namespace confplan {

namespace {

// A sanitized build (AddressSanitizer) reserves far more address space than
// any limit allows, so its children run without an address-space limit: the
// limits are kept and shared as in any build, but not set.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SPACE_LIMITS = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_SPACE_LIMITS = false;
#else
constexpr bool ADDRESS_SPACE_LIMITS = true;
#endif
#else
constexpr bool ADDRESS_SPACE_LIMITS = true;
#endif

// Stored to by the signal handler, hence volatile sig_atomic_t; it keeps the number of the latest
// stop signal.
volatile std::sig_atomic_t g_stop_signal = 0;
bool g_output_failed = false;

void on_stop_signal(int sig) { g_stop_signal = sig; }

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// True gives the set of the stop signals, false the set holding only SIGCHLD.
sigset_t signal_set(bool stop_signals)
{
    sigset_t set;
    sigemptyset(&set);
    if (stop_signals)
        for (int sig : STOP_SIGNALS)
            sigaddset(&set, sig);
    else
        sigaddset(&set, SIGCHLD);
    return set;
}

// In the child between fork and exec: a failure is told on the error file
// and ends the child with status 127.
[[noreturn]] void child_fails(const char* what)
{
    // Fetched before the writes, which may change errno themselves.
    const char* reason = std::strerror(errno);
    (void)!write(STDERR_FILENO, what, std::strlen(what));
    (void)!write(STDERR_FILENO, ": ", 2);
    (void)!write(STDERR_FILENO, reason, std::strlen(reason));
    (void)!write(STDERR_FILENO, "\n", 1);
    // Unlike exit, _exit does not flush the stdio buffers copied from the parent, whose contents
    // could otherwise appear twice.
    _exit(127);
}

// In the child: the limits, then the program.
[[noreturn]] void exec_limited(const std::string& program, char* const* argv, const Limits& limits)
{
    if (limits.memory_mib > 0 && ADDRESS_SPACE_LIMITS) {
        // The hard limit is the ceiling, so that the parent may raise the
        // soft one again up to it (set_memory_limit).
        rlim_t bytes = static_cast<rlim_t>(limits.memory_mib) << 20;
        rlim_t ceiling = static_cast<rlim_t>(std::max(limits.memory_ceiling_mib, limits.memory_mib)) << 20;
        // Neither may exceed the hard limit confplan itself runs under.
        if (rlimit own{}; getrlimit(RLIMIT_AS, &own) == 0 && own.rlim_max != RLIM_INFINITY) {
            ceiling = std::min(ceiling, own.rlim_max);
            bytes = std::min(bytes, ceiling);
        }
        const rlimit memory{bytes, ceiling};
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
    execv(program.c_str(), argv);
    child_fails(program.c_str());
}

}  // namespace

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool become_child_of(pid_t parent)
{
    // A group of its own lets end_now reach the child's descendants that stay in the group.
    setpgid(0, 0);
    // Asked before the check: a parent that dies after it is seen alive
    // still takes the child with it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        return false;
    // An ignored SIGPIPE and a blocked signal mask both survive exec, so without these resets the
    // program would inherit the parent's settings.
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    return true;
}

Child::Child(const std::string& dir, const std::string& name, pid_t pid, const Limits& limits)
    : Process(dir, name, confplan::now()), m_pid(pid)
{
    note_memory_limit(limits.memory_mib);
}

std::unique_ptr<Child> Child::start(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& dir, const std::string& name, const Limits& limits,
                                    std::string& error)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string out_path = dir + "/" + name + ".stdout";
    const std::string err_path = dir + "/" + name + ".stderr";
    // The result of an earlier run of the same name never stands for this one's.
    unlink((dir + "/" + result_file(name)).c_str());
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || err < 0) {
        error = "cannot write in " + dir + ": " + std::strerror(errno);
        if (out >= 0)
            close(out);
        if (err >= 0)
            close(err);
        return nullptr;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!become_child_of(parent))
            _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
            _exit(127);
        if (chdir(dir.c_str()) != 0)
            child_fails("chdir");
        exec_limited(program, argv.data(), limits);
    }
    close(out);
    close(err);
    if (pid < 0) {
        error = std::string("cannot start a process: ") + std::strerror(errno);
        return nullptr;
    }
    setpgid(pid, pid);  // also here, so that kill() works before the child runs
    return std::unique_ptr<Child>(new Child(dir, name, pid, limits));
}

// The negative pid addresses the whole group; the second call reaches the child even if its group
// does not exist yet. The child still has to be collected by reap.
void Child::end_now()
{
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
}

void Child::stop_now()
{
    ::kill(-m_pid, SIGSTOP);
    ::kill(m_pid, SIGSTOP);
}

void Child::continue_now()
{
    ::kill(-m_pid, SIGCONT);
    ::kill(m_pid, SIGCONT);
}

bool Child::set_memory_limit(std::size_t mib)
{
    if (!running())
        return false;
    if (!ADDRESS_SPACE_LIMITS) {
        note_memory_limit(mib);
        return true;
    }
    rlimit memory{};
    if (prlimit(m_pid, RLIMIT_AS, nullptr, &memory) != 0)
        return false;
    memory.rlim_cur = std::min(static_cast<rlim_t>(mib) << 20, memory.rlim_max);
    if (prlimit(m_pid, RLIMIT_AS, &memory, nullptr) != 0)
        return false;
    note_memory_limit(mib);
    return true;
}

bool Child::reap()
{
    if (!running())
        return true;
    int status = 0;
    rusage usage{};
    // WNOHANG makes this return 0 at once while the child runs.
    const pid_t got = wait4(m_pid, &status, WNOHANG, &usage);
    if (got != m_pid)
        return false;
    // Linux gives ru_maxrss in KiB, so 204800 becomes 200 MiB.
    const double peak = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // A normal exit records its status with signal 0; an end by a signal records status -1 with
    // the signal's number.
    if (WIFEXITED(status))
        record_end(confplan::now(), WEXITSTATUS(status), 0, peak);
    else
        record_end(confplan::now(), -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0, peak);
    return true;
}

double Child::memory_mib() const { return running() ? status_mib("VmRSS:") : peak_mib(); }

double Child::address_space_mib() const
{
    // Without address-space limits what a process holds is its resident memory.
    return running() ? status_mib(ADDRESS_SPACE_LIMITS ? "VmSize:" : "VmRSS:") : 0;
}

double Child::status_mib(const char* field) const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field))
            return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
    }
    return 0;
}

std::unique_ptr<Process> ChildRunner::start(const std::string& program, const std::vector<std::string>& args,
                                            const std::string& dir, const std::string& name, const Limits& limits,
                                            std::string& error)
{
    return Child::start(program, args, dir, name, limits, error);
}

void ChildRunner::wait(double seconds) { wait_for_child(seconds); }

double ChildRunner::now() const { return confplan::now(); }

void block_child_signals()
{
    const sigset_t set = signal_set(false);
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void wait_for_child(double seconds)
{
    const sigset_t set = signal_set(false);
    if (seconds < 0)
        seconds = 0;
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds);
    // The fraction in nanoseconds: 2.25 seconds become tv_sec 2 and tv_nsec 250000000.
    timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
    // Pending SIGCHLDs merge into one, and a stop signal or the timeout also ends the sleep, so a
    // return does not tell which child ended, or whether one did.
    sigtimedwait(&set, nullptr, &timeout);
}

void install_stop_handlers()
{
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    action.sa_flags = SA_RESTART;  // a wait for a child (never restarted) still wakes
    sigemptyset(&action.sa_mask);
    for (int sig : STOP_SIGNALS)
        sigaction(sig, &action, nullptr);
    // With SIGPIPE ignored, a write to a closed pipe fails with EPIPE instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
}

bool stop_requested() { return g_stop_signal != 0 || g_output_failed; }

int stop_signal() { return g_stop_signal; }

void note_output_failure() { g_output_failed = true; }

bool output_failed() { return g_output_failed; }

// A stop signal that arrives during the object's life stays pending and is delivered when the
// destructor unblocks it. The destructor does not restore an earlier mask, so with nested objects
// the first one destroyed ends the hold.
StopSignalsHeld::StopSignalsHeld()
{
    const sigset_t set = signal_set(true);
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

StopSignalsHeld::~StopSignalsHeld()
{
    const sigset_t set = signal_set(true);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

std::string read_text(const std::string& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (!in)
        return text;
    text.resize(limit);
    in.read(text.data(), static_cast<std::streamsize>(limit));
    // A file shorter than limit ends the read early, and gcount gives the length really read.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace confplan
