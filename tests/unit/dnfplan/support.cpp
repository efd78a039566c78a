/*
 * Lets tests parse text from memory, capture output and survive code that exits. Text reaches the
 * reader through a temporary file put in place of standard input, and run_isolated collects a
 * child's output through two more such files.
 */
#include "tests/unit/dnfplan/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace dnf::test {

namespace {

std::string temp_file_with(const std::string& text)
{
    char path[] = "/tmp/dnfplan-test-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        std::abort();
    if (!text.empty() && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::abort();
    close(fd);
    return path;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

void parse_text(Reader& reader, const std::string& text)
{
    const std::string path = temp_file_with(text);
    if (!std::freopen(path.c_str(), "r", stdin))
        std::abort();
    reader.read();
    // The open stdin keeps the unlinked file's data until it is closed or reopened.
    unlink(path.c_str());
}

Outcome run_isolated(const std::function<void()>& body)
{
    const std::string out_path = temp_file_with("");
    const std::string err_path = temp_file_with("");
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(out_path.c_str(), "w", stdout) || !std::freopen(err_path.c_str(), "w", stderr))
            _exit(99);
        body();
        // Leaves the child here, flushing its output files, so that it does not go on to run the
        // remaining tests.
        std::exit(0);
    }
    int raw = 0;
    // The files are complete only once the child has ended, so the wait precedes reading them.
    waitpid(pid, &raw, 0);
    Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out_path), slurp(err_path)};
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    return outcome;
}

std::string capture_stdout(const std::function<void()>& body)
{
    testing::internal::CaptureStdout();
    body();
    std::cout.flush();
    return testing::internal::GetCapturedStdout();
}

Fixture::Fixture(const std::string& text)
{
    // The domain is built from what the reader holds, so parsing comes first.
    parse_text(reader, text);
    domain.build_domain();
    domain.build_goal();
}

State* Fixture::state(std::initializer_list<const char*> names)
{
    return states.intern(new State(&domain, term(names)));
}

Bitset Fixture::term(std::initializer_list<const char*> names) const
{
    Bitset t(domain.get_literal_count());
    for (const char* name : names)
        t.set(lit(name));
    return t;
}

}  // namespace dnf::test
