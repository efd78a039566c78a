/*
 * Holds the portfolio's fixed table of planner runs and finds the executables on disk that carry
 * them out. The table is built on first use and then only read, so row pointers handed out by a
 * lookup stay good while the program runs. The search for executables has to come before the
 * switch to the wide builds, which takes an empty wide path to mean that the build was not found.
 */
#include "confplan/method.h"

#include <unistd.h>

#include <filesystem>
#include <utility>

#include "common/literal.h"

namespace confplan {

const char* program_name(Program program) { return program == Program::DNFPLAN ? "dnfplan" : "approxplan"; }

const std::vector<Method>& methods()
{
    using enum Input;
    using enum Program;
    // name            weight complete keeps core bound  weight optimal input  program      arguments, outcomes
    static const std::vector<Method> table = {
        {"exact",        2, true,  true,  false, false, false, TRANSLATION, DNFPLAN,    {"--preconditions-by-cases"}, true},
        {"tags",         2, false, false, true,  true,  false, TRANSLATION, DNFPLAN,    {"--search", "tags"}},
        {"samples",      2, true,  false, true,  true,  true,  TRANSLATION, DNFPLAN,    {"--search", "samples", "--hill-climbing"}},
        {"approx-ph",    1, false, false, false, false, false, PDDL,        APPROXPLAN, {"-ph", "-c", "--nondeterministic", "--standard-reading", "--prove"}},
        {"exact-ff",     1, true,  false, true,  false, false, TRANSLATION, DNFPLAN,    {"--search", "ff", "--preconditions-by-cases"}},
        {"approx-ph-ff", 1, false, false, true,  false, false, PDDL,        APPROXPLAN, {"-ph", "-c", "--nondeterministic", "--standard-reading", "--prove", "--search", "ff"}},
        {"approx-pc",    0, false, false, false, false, false, PDDL,        APPROXPLAN, {"-pc", "-c", "--nondeterministic", "--standard-reading", "--prove"}},
        {"approx-pc-ff", 0, false, false, true,  false, false, PDDL,        APPROXPLAN, {"-pc", "-c", "--nondeterministic", "--standard-reading", "--prove", "--search", "ff"}},
    };
    return table;
}

const Method* find_method(std::string_view name)
{
    for (const Method& method : methods())
        if (method.name == name)
            return &method;
    return nullptr;
}

std::string method_names()
{
    std::string names;
    const std::vector<Method>& all = methods();
    // The test for the first name comes before the test for the last, so a single row would get no
    // " or ". Three names a, b, c give "a, b or c".
    for (std::size_t k = 0; k < all.size(); ++k)
        names += std::string(k == 0 ? "" : k + 1 == all.size() ? " or " : ", ") + std::string(all[k].name);
    return names;
}

bool Programs::find(std::string& missing)
{
    std::error_code error;
    // On Linux this link names the running executable, so the search depends neither on the
    // working directory nor on argv[0].
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path dir = self.parent_path();
    auto locate = [&](const char* folder, const char* name, std::string& path) {
        // For /b/confplan/confplan, dnfplan is tried as /b/confplan/dnfplan, then as
        // /b/dnfplan/dnfplan; the first that may be executed wins.
        for (const std::filesystem::path& candidate : {dir / name, dir.parent_path() / folder / name}) {
            if (access(candidate.c_str(), X_OK) == 0) {
                path = candidate.string();
                return true;
            }
        }
        return false;
    };
    if (error)
        return false;
    for (const auto& [name, path] : {std::pair{"approxplan", &approxplan}, {"dnfplan", &dnfplan}, {"pddl2al", &pddl2al}}) {
        if (!locate(name, name, *path)) {
            missing = name;
            return false;
        }
    }
    // The wide builds are optional: the results are ignored, and a path stays as it was when
    // nothing is found.
    locate("approxplan", "approxplan-wide", approxplan_wide);
    locate("dnfplan", "dnfplan-wide", dnfplan_wide);
    return true;
}

bool Programs::widen_for(std::size_t fluents)
{
    // Both wide builds must exist, because path() switches the two planners together. Exactly
    // MAX_FLUENTS fluents still run on the narrow builds; one more switches.
    if (wide || fluents <= common::MAX_FLUENTS || dnfplan_wide.empty() || approxplan_wide.empty())
        return false;
    wide = true;
    return true;
}

}  // namespace confplan
