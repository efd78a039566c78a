#include "confplan/syntax_check.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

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
        pddl::Reader reader;
        reader.m_nondeterministic_effects = true;
        reader.m_standard_reading = true;
        reader.read(in, std::cerr);
        std::string reason;
        if (!reader.m_domain.m_derived_defs.empty() && !pddl::compile_derived_predicates(reader, reason)) {
            std::cerr << reason << std::endl;
            _exit(NOT_COMPILED);
        }
        std::cerr.flush();
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        error = {path, "the parse could not be run"};
        return INPUT_ERROR;
    }
    std::string text = read_text(messages);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        notices = text;
        return SOLVED;
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (WIFEXITED(status) && WEXITSTATUS(status) == NOT_COMPILED) {
        error = {input.origin(0), text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1)};
        return UNSUPPORTED;
    }
    // The last line, "ERROR: syntax error at symbol "x" on line 12, column
    // 5" (the standard reading's form), names a place of the rewritten file.
    std::string last = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    if (last.starts_with("SCANNER "))
        last.erase(0, 8);
    const auto is_number = [](const std::string& word) {
        return !word.empty() && word.size() < 10 && word.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::size_t at = last.rfind(" on line ");
    const std::string place = at == std::string::npos ? "" : last.substr(at + 9);
    const std::size_t comma = place.find(", column ");
    const std::string line = place.substr(0, comma);
    const std::string column = comma == std::string::npos ? "" : place.substr(comma + 9);
    if (!last.starts_with("ERROR: ") || !is_number(line))
        error = {input.origin(0), last.empty() ? "the parse failed" : last};
    else if (is_number(column))
        error = {input.origin(std::stoi(line), std::stoi(column)), last.substr(7, at - 7)};
    else
        error = {input.origin(std::stoi(line)), last.substr(7, at - 7)};
    return INPUT_ERROR;
}

}  // namespace confplan
