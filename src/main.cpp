#include <iostream>

#include "platform/terminal.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    bool run = false;
    int status = HandleArguments(argc, argv, std::cout, std::cerr, run);
    if (!run) return status;
    return RunOnTerminal(RunStartup);
}
