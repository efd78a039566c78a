// Entry of approxplan: options, the input file as standard input, the parse,
// then the planner's run phases.
#include <cstdio>
#include <iostream>

#include "exit_status.h"
#include "globals.h"
#include "planner.h"

int main(int argc, char* argv[])
{
    Planner planner(&reader, &timer);
    planner.m_complete_init = false;

    if (argc <= 1)
        print_usage(argc == 1 ? argv[0] : "approxplan");
    planner.read_options(argc, argv);

    if (std::freopen(argv[1], "r", stdin) == nullptr) {
        std::cerr << argv[0] << ": File " << argv[1] << " cannot be opened." << std::endl;
        return EXIT_INPUT_ERROR;
    }

    timer.start(PARSE_SLOT);
    reader.read();
    timer.end(PARSE_SLOT);

    planner.main();
    return EXIT_OK;
}
