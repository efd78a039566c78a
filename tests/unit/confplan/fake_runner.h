// A scripted stand-in for the planners: each start is answered by a script
// (how long the process runs and how it ends, what it prints and writes),
// on a clock of the runner's own that wait() moves to the next end, so the
// portfolio's stage machine runs without processes and without waiting. A
// suspended process does not run: its end moves by the time it was stopped.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "confplan/process.h"

namespace confplan_test {

// How one scripted process runs.
struct Script {
    double seconds = std::numeric_limits<double>::infinity();  // until it ends by itself
    int exit_code = 0;
    int signal = 0;  // ended by this signal instead of an exit
    std::string out;  // its standard output
    std::string err;  // its standard error
    std::vector<std::pair<std::string, std::string>> files;  // written in its folder at the end
    double address_space = 6;  // MiB, what address_space_mib() says
    std::string result = {};  // the result file it writes (--result); empty: none
};

// One start, as the runner saw it.
struct Started {
    std::string program;  // the program's file name
    std::vector<std::string> args;
    std::string name;
    confplan::Limits limits;
    double at = 0;
    bool killed = false;
    int suspensions = 0;  // times suspended
    std::vector<std::size_t> memory_limits;  // set after the start, in turn

    bool has(const std::string& word) const;
};

class FakeRunner : public confplan::ProcessRunner {
public:
    using Scripter = std::function<Script(const Started&)>;
    explicit FakeRunner(Scripter scripter) : m_scripter(std::move(scripter)) {}

    std::unique_ptr<confplan::Process> start(const std::string& program, const std::vector<std::string>& args,
                                             const std::string& dir, const std::string& name,
                                             const confplan::Limits& limits, std::string& error) override;
    void wait(double seconds) override;
    double now() const override { return m_now; }

    const std::vector<Started>& started() const { return m_started; }
    // Processes not yet reaped.
    int running() const { return m_running; }

private:
    friend class FakeProcess;
    Scripter m_scripter;
    double m_now = 1000;
    std::vector<Started> m_started;
    std::vector<double> m_ends;  // per start: when it ends by itself
    std::vector<bool> m_suspended;  // per start: stopped now
    int m_running = 0;
};

}  // namespace confplan_test
