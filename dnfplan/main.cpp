// Entry of dnfplan: banner, options, the domain file as standard input,
// parsing, then the planner's run.
#include "build_date.h"
#include "errors.h"
#include "exit_status.h"
#include "globals.h"
#include "planner.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Reads the options after the domain file (word 1) into the planner.
void read_options(Planner& planner, int argc, char** argv)
{
    int i = 2;
    while (i < argc) {
        const std::string option = argv[i++];
        if (option == "-pc") {
            planner.set_semantics(PC);
        } else if (option == "-ph") {
            planner.set_semantics(PH);
        } else if (option == "-e") {
            planner.set_task(DOPLAN);
            if (i == argc)
                print_usage(argv[0]);
            // Action names run up to the next word that starts with "-".
            while (i < argc && argv[i][0] != '-')
                planner.add_plan_action(argv[i++]);
        } else if (option == "-p") {
            planner.set_detect_essential(false);
        } else if (option == "-o") {
            planner.set_output_decisive(true);
        } else {
            print_usage(argv[0]);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Planner planner(&reader, &timer);
    std::cout << "DNF version 1.0 - Built date: " << DNF_BUILD_DATE << std::endl;

    const char* prog = argc > 0 ? argv[0] : "dnfplan";
    if (argc <= 1)
        print_usage(prog);
    read_options(planner, argc, argv);

    if (!std::freopen(argv[1], "r", stdin))
        fail_cannot_open(prog, argv[1]);

    timer.start(READ_SLOT);
    reader.read();
    timer.end(READ_SLOT);

    planner.main();
    return EXIT_OK;
}
