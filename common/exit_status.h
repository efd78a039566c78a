// Exit statuses of both programs.
#pragma once

enum ExitStatus {
    EXIT_OK = 0,               // completed run, also when no plan was found
    EXIT_INPUT_ERROR = 1,      // usage, unreadable file, syntax or undeclared-name error
    EXIT_SCANNER_FAILURE = 2,  // the scanner's input machinery failed
};
