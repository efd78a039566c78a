// Entry of confplan: the options, the checks that need no search (where the
// results go, the memory limit), the input read and rewritten for the
// planners, then either the portfolio or the check of a given plan; the
// plan, the record and the exit status.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "common/plan_file.h"
#include "confplan/child.h"
#include "confplan/input.h"
#include "confplan/options.h"
#include "confplan/output.h"
#include "confplan/plan_check.h"
#include "confplan/portfolio.h"
#include "confplan/report.h"
#include "confplan/scratch.h"
#include "confplan/status.h"
#include "confplan/syntax_check.h"

namespace {

using namespace confplan;

constexpr const char* VERSION = "confplan 1.0";

// Ends the run: the record when asked for, the closing log line, the status.
int finish(const Options& options, const Log& log, RunRecord& record, Status status, double started)
{
    record.status = status;
    record.seconds = now() - started;
    if (!options.json_file.empty() && !record.write_json(options.json_file)) {
        log.error(options.json_file + ": the record cannot be written");
        if (status == SOLVED)
            status = record.status = OUTPUT_ERROR;
    }
    std::string outcome = status_text(status);
    if (status == SOLVED && !options.validated_plan.empty())
        outcome = "the plan is valid";
    else if (status == SOLVED && options.print_input)
        outcome = "the input is read";
    log.info(outcome + " (status " + std::to_string(status) + ", " + seconds_text(record.seconds) + " s)");
    return status;
}

// An error before any search: logged (also under --quiet) and recorded.
Status fail(const Log& log, RunRecord& record, Status status, const std::string& message)
{
    record.message = message;
    log.error(message);
    return status;
}

// The memory limit without --memory-limit, in MiB: three quarters of the
// machine's physical memory (or of its control group's limit, when that is
// lower), so that the methods together cannot take all of it; 0 when it
// cannot be known.
std::size_t default_memory_limit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page <= 0)
        return 0;
    double bytes = static_cast<double>(pages) * static_cast<double>(page);
    std::ifstream group("/sys/fs/cgroup/memory.max");  // "max" when there is none
    if (double most = 0; group >> most && most > 0)
        bytes = std::min(bytes, most);
    std::size_t mib = static_cast<std::size_t>(bytes / (1 << 20) * 3 / 4);
    // An address-space limit that confplan itself runs under (ulimit -v)
    // bounds its children too: the default stays within it.
    if (rlimit own{}; getrlimit(RLIMIT_AS, &own) == 0 && own.rlim_cur != RLIM_INFINITY)
        mib = std::min(mib, static_cast<std::size_t>(own.rlim_cur >> 20));
    return mib;
}

// Why the outputs asked for would overwrite an input or each other (a
// usage error, found before anything is written); empty when they do not.
std::string output_clash(const Options& options)
{
    std::vector<std::string> inputs;
    for (const std::string& input : options.inputs)
        if (input != "-")
            inputs.push_back(input);
    if (!options.validated_plan.empty())
        inputs.push_back(options.validated_plan);
    const std::pair<const char*, const std::string*> outputs[] = {{"--plan-file", &options.plan_file},
                                                                  {"--json", &options.json_file}};
    for (const auto& [flag, path] : outputs) {
        if (path->empty())
            continue;
        for (const std::string& input : inputs)
            if (same_file(*path, input))
                return std::string(flag) + " " + *path + " is the input file " + input + ", which it would replace";
    }
    if (!options.plan_file.empty() && !options.json_file.empty() && same_file(options.plan_file, options.json_file))
        return "--plan-file and --json name the same file, " + options.plan_file;
    if (options.anytime && !options.plan_file.empty()) {
        for (const std::string& input : inputs)
            if (numbered_file_of(input, options.plan_file))
                return "--anytime writes " + options.plan_file + ".1, " + options.plan_file +
                       ".2, ...: the input file " + input + " would be replaced";
    }
    return "";
}

// What can be known before the search: the plan and the record can be
// written where asked, and each planner gets the memory to start.
Status check_before_search(Options& options, const Log& log, RunRecord& record)
{
    std::string reason;
    for (std::string* path : {&options.plan_file, &options.json_file}) {
        if (!path->empty() && !check_writable(*path, reason)) {
            const Status status = fail(log, record, OUTPUT_ERROR, *path + ": cannot be written (" + reason + ")");
            path->clear();  // not tried again at the end
            return status;
        }
    }
    if (options.print_input)
        return SOLVED;
    // The methods that may run at once share the limit; a plan check runs one.
    const std::size_t sharing =
        options.validated_plan.empty() ? std::min<std::size_t>(options.jobs, options.methods.size()) : 1;
    const std::size_t each = options.memory_limit / std::max<std::size_t>(sharing, 1);
    if (options.memory_limit == 0 || each >= SMALLEST_CHILD_MIB)
        return SOLVED;
    const std::string shared =
        sharing > 1 ? std::to_string(each) + " MiB for each of " + std::to_string(sharing) + " methods at once; " : "";
    return fail(log, record, OUT_OF_MEMORY,
                "the memory limit of " + std::to_string(options.memory_limit) +
                    " MiB is too small to start a planner (" + shared + "a planner needs at least " +
                    std::to_string(SMALLEST_CHILD_MIB) + " MiB)");
}

// The portfolio, then the plan: in the plan file first, then on standard output.
Status solve(const Options& options, const Programs& programs, const std::string& scratch, const Log& log,
             const PlanningInput& input, RunRecord& record, ProcessRunner& runner, bool memory_by_default)
{
    if (memory_by_default && options.memory_limit > 0)
        log.info("memory limit " + std::to_string(options.memory_limit) +
                 " MiB, 3/4 of the physical memory (--memory-limit sets another)");
    PortfolioOptions portfolio_options;
    portfolio_options.methods = options.methods;
    portfolio_options.jobs = options.jobs;
    portfolio_options.time_limit = options.time_limit;
    portfolio_options.memory_limit = options.memory_limit;
    portfolio_options.memory_limit_given = !memory_by_default;
    portfolio_options.nondeterministic = input.has_nondeterministic();
    portfolio_options.reduce = options.reduce;
    portfolio_options.anytime = options.anytime;
    portfolio_options.improve = options.improve && !options.anytime;
    portfolio_options.plan_file = options.plan_file;
    portfolio_options.costs = &input.costs();
    // FILE.1, FILE.2, ... are this run's: those of an earlier run go first,
    // so that none is taken for one of its plans.
    if (options.anytime && !options.plan_file.empty())
        remove_numbered_files(options.plan_file);
    Portfolio portfolio(portfolio_options, programs, scratch, log, record, runner);
    const Status status = portfolio.run();
    if (status != SOLVED)
        return status;
    if (!options.plan_file.empty() && !common::write_plan_file(options.plan_file, record.plan, record.cost_line))
        return fail(log, record, OUTPUT_ERROR, options.plan_file + ": the plan cannot be written");
    std::string reason;
    if (!print_plan(record.plan, reason, record.cost_line))
        return fail(log, record, OUTPUT_ERROR, "the plan cannot be written on standard output (" + reason + ")");
    return SOLVED;
}

// The input checked by the planners' parser, then the search, the check of
// the given plan, or the rewritten input printed.
Status run(const Options& options, const Programs& programs, const PlanningInput& input,
           const std::string& scratch, const Log& log, RunRecord& record, bool memory_by_default)
{
    const std::string problem = scratch + "/problem.pddl";
    std::ofstream(problem, std::ios::binary) << input.text();
    InputError input_error;
    std::string notices;
    if (const Status checked = syntax_check(input, problem, scratch, input_error, notices); checked != SOLVED) {
        record.message = input_error.where + (checked == UNSUPPORTED ? ": unsupported: " : ": error: ") +
                         input_error.message;
        std::cerr << record.message << std::endl;
        return checked;
    }
    log.info("read domain " + input.domain_name() + ", problem " + input.problem_name() + ": " +
             std::to_string(input.object_count()) + " objects");
    for (const std::string& rewrite : input.rewrites())
        log.info("rewritten: " + rewrite);
    if (!notices.empty())
        log.info("parser: " + notices.substr(0, notices.find('\n')));
    ChildRunner runner;
    if (options.print_input) {
        std::cout << input.text() << std::flush;
        return std::cout ? SOLVED : fail(log, record, OUTPUT_ERROR, "the input cannot be written on standard output");
    }
    if (!options.validated_plan.empty())
        return check_plan_file(options, programs, scratch, log, input, record, runner);
    return solve(options, programs, scratch, log, input, record, runner, memory_by_default);
}

}  // namespace

int main(int argc, char* argv[])
{
    hold_standard_descriptors();
    std::signal(SIGPIPE, SIG_IGN);  // a closed output is a failed write, even for --help
    const double started = now();
    const char* prog = "confplan";
    Options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        std::cerr << prog << ": " << error << "\nTry \"" << prog << " --help\"." << std::endl;
        return INPUT_ERROR;
    }
    if (options.help || options.version) {
        if (options.help)
            write_help(prog);
        else
            std::cout << VERSION << std::endl;
        return std::cout ? SOLVED : OUTPUT_ERROR;
    }
    if (const std::string clash = output_clash(options); !clash.empty()) {
        std::cerr << prog << ": " << clash << "\nTry \"" << prog << " --help\"." << std::endl;
        return INPUT_ERROR;
    }
    if (options.jobs == 0)
        options.jobs = std::max(1u, std::thread::hardware_concurrency());
    const bool memory_by_default = options.memory_limit == 0;
    if (memory_by_default)
        options.memory_limit = default_memory_limit();
    const Log log(options.quiet);
    RunRecord record;
    record.inputs = options.inputs;
    Programs programs;
    std::string missing;
    if (!options.print_input && !programs.find(missing)) {
        const Status status = fail(log, record, INTERNAL_ERROR, "cannot find " + missing + " beside confplan");
        return finish(options, log, record, status, started);
    }

    PlanningInput input;
    InputError input_error;
    if (const Status status = input.read(options.inputs, input_error); status != SOLVED) {
        record.message = input_error.where + ": " + (status == UNSUPPORTED ? "unsupported: " : "error: ") +
                         input_error.message;
        std::cerr << record.message << std::endl;
        for (const std::string& further : input.further_errors())
            std::cerr << further << std::endl;
        return finish(options, log, record, status, started);
    }
    if (!options.quiet)
        for (const std::string& warning : input.warnings())
            std::cerr << warning << std::endl;
    record.domain = input.domain_name();
    record.problem = input.problem_name();
    record.objects = input.object_count();
    if (const Status status = check_before_search(options, log, record); status != SOLVED)
        return finish(options, log, record, status, started);

    ScratchFolder scratch;
    {
        // A stop signal that comes while the folder is made waits for the
        // handlers, so it still finds the folder to remove.
        const StopSignalsHeld held;
        install_stop_handlers();
        block_child_signals();
        if (!scratch.make(error))
            return finish(options, log, record, fail(log, record, INTERNAL_ERROR, error), started);
    }
    const Status status = stop_requested() ? SIGNALLED : run(options, programs, input, scratch.path(), log, record, memory_by_default);
    scratch.remove();
    if (stop_signal() != 0) {
        log.error("stopped by signal " + std::to_string(stop_signal()));
        return SIGNALLED + stop_signal();
    }
    if (output_failed())
        return finish(options, log, record, fail(log, record, OUTPUT_ERROR, "the log cannot be written"),
                      started);
    return finish(options, log, record, status, started);
}
