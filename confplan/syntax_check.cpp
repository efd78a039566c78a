#include "confplan/syntax_check.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "common/result_file.h"
#include "confplan/child.h"
#include "pddl/derived_predicates.h"
#include "pddl/reader.h"

namespace confplan {

namespace {

// The exit status of the parse's child when derived predicates cannot be
// compiled away; its last line is then the reason.
constexpr int NOT_COMPILED = 3;

}  // namespace

Status syntax_check(const PlanningInput& input, const std::string& path, const std::string& scratch,
                    InputError& error, std::string& notices)
{
    const std::string messages = scratch + "/parse.stderr";
    const std::string result_path = scratch + "/parse.result";
    std::cout.flush();
    std::cerr.flush();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!become_child_of(parent))
            _exit(127);
        const int err = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (err < 0 || null < 0 || dup2(err, STDERR_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0)
            _exit(127);
        std::FILE* in = std::fopen(path.c_str(), "r");
        if (!in)
            _exit(127);
        // The parser's errors end the process by exit(), which writes the result.
        common::open_result(result_path, "parse");
        pddl::Reader reader;
        reader.m_nondeterministic_effects = true;
        reader.m_standard_reading = true;
        reader.read(in, std::cerr);
        std::string reason;
        if (!reader.m_domain.m_derived_defs.empty() && !pddl::compile_derived_predicates(reader, reason)) {
            common::note_result_error(reason);
            common::write_result();
            _exit(NOT_COMPILED);
        }
        common::set_result_status(common::result_status::READ);
        std::cerr.flush();
        _exit(common::write_result() ? 0 : 127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        error = {path, "the parse could not be run"};
        return INPUT_ERROR;
    }
    common::Result result;
    std::string why;
    const bool read = common::read_result(result_path, result, why);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && read && result.status == common::result_status::READ) {
        // What the parser says beside its errors, as it says it.
        notices = read_text(messages);
        return SOLVED;
    }
    if (!read) {
        error = {input.origin(0), "internal error: the parse ended without a result (" + why + ")"};
        return INTERNAL_ERROR;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == NOT_COMPILED) {
        error = {input.origin(0), result.message};
        return UNSUPPORTED;
    }
    // An error at a place of the rewritten file, named at the user's file.
    if (result.line >= 1 && !result.what.empty() && result.line < 1000000000)
        error = {result.column >= 1 && result.column < 1000000000
                     ? input.origin(static_cast<int>(result.line), static_cast<int>(result.column))
                     : input.origin(static_cast<int>(result.line)),
                 result.what};
    else
        error = {input.origin(0), result.message.empty() ? "the parse failed" : result.message};
    return INPUT_ERROR;
}

}  // namespace confplan
