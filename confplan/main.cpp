// Entry of confplan: the options, the input read and rewritten for the
// planners, then either the portfolio or the check of a given plan; the plan,
// the record and the exit status.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "confplan/child.h"
#include "confplan/input.h"
#include "confplan/options.h"
#include "confplan/plan_check.h"
#include "common/plan_file.h"
#include "confplan/portfolio.h"
#include "confplan/report.h"
#include "confplan/status.h"
#include "confplan/syntax_check.h"

namespace {

constexpr const char* VERSION = "confplan 1.0";

// A fresh private directory for the children's files.
std::string make_scratch()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/confplan-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return "";
    return pattern;
}

void print_plan(std::ostream& out, const std::vector<std::string>& plan)
{
    for (const std::string& action : plan)
        out << action << "\n";
    out << "; cost = " << plan.size() << " (unit cost)" << std::endl;
}

// Ends the run: the record when asked for, the closing log line, the status.
int finish(const confplan::Options& options, const confplan::Log& log, confplan::RunRecord& record,
           confplan::Status status, double started)
{
    record.status = status;
    record.seconds = confplan::now() - started;
    if (!options.json_file.empty() && !record.write_json(options.json_file)) {
        log.error(options.json_file + ": cannot be written");
        if (status == confplan::SOLVED)
            status = record.status = confplan::INPUT_ERROR;
    }
    std::string outcome = confplan::status_text(status);
    if (status == confplan::SOLVED && !options.validated_plan.empty())
        outcome = "the plan is valid";
    else if (status == confplan::SOLVED && options.print_input)
        outcome = "the input is read";
    log.info(outcome + " (status " + std::to_string(status) + ", " +
             confplan::seconds_text(record.seconds) + " s)");
    return status;
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace confplan;
    const double started = now();
    const char* prog = "confplan";
    Options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        std::cerr << prog << ": " << error << "\nTry \"" << prog << " --help\"." << std::endl;
        return INPUT_ERROR;
    }
    if (options.help) {
        write_help(prog);
        return SOLVED;
    }
    if (options.version) {
        std::cout << VERSION << std::endl;
        return SOLVED;
    }
    if (options.jobs == 0)
        options.jobs = std::max(1u, std::thread::hardware_concurrency());

    const Log log(options.quiet);
    RunRecord record;
    record.inputs = options.inputs;
    Programs programs;
    std::string missing;
    if (!options.print_input && !programs.find(missing)) {
        record.message = "cannot find " + missing + " beside confplan";
        log.error(record.message);
        return finish(options, log, record, INTERNAL_ERROR, started);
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

    const std::string scratch = make_scratch();
    if (scratch.empty()) {
        record.message = "cannot make a scratch directory";
        log.error(record.message);
        return finish(options, log, record, INTERNAL_ERROR, started);
    }
    const std::string problem = scratch + "/problem.pddl";
    std::ofstream(problem, std::ios::binary) << input.text();

    Status status = SOLVED;
    std::string notices;
    if (!syntax_check(input, problem, scratch, input_error, notices)) {
        record.message = input_error.where + ": error: " + input_error.message;
        std::cerr << record.message << std::endl;
        status = INPUT_ERROR;
    } else {
        log.info("read domain " + input.domain_name() + ", problem " + input.problem_name() + ": " +
                 std::to_string(input.object_count()) + " objects");
        for (const std::string& rewrite : input.rewrites())
            log.info("rewritten: " + rewrite);
        if (!notices.empty())
            log.info("parser: " + notices.substr(0, notices.find('\n')));
        if (options.print_input)
            std::cout << input.text() << std::flush;
    }
    if (status == SOLVED && !options.print_input) {
        install_stop_handlers();
        block_child_signals();
        if (!options.validated_plan.empty()) {
            status = check_plan_file(options, programs, scratch, log, input, record);
        } else {
            PortfolioOptions portfolio_options{options.methods, options.jobs, options.time_limit,
                                               options.memory_limit, input.has_derived(),
                                               input.has_nondeterministic()};
            Portfolio portfolio(portfolio_options, programs, scratch, log, record);
            status = portfolio.run();
            if (status == SOLVED) {
                print_plan(std::cout, record.plan);
                if (!options.plan_file.empty() && !common::write_plan_file(options.plan_file, record.plan)) {
                    record.message = options.plan_file + ": cannot be written";
                    log.error(record.message);
                    status = INPUT_ERROR;
                }
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (stop_requested()) {
        log.error("stopped by signal " + std::to_string(stop_signal()));
        return 128 + stop_signal();
    }
    return finish(options, log, record, status, started);
}
