#include <clocale>
#include <iostream>

#include "app/startup.h"
#include "cli/cli_app.h"
#include "platform/program_end.h"
#include "platform/terminal.h"
#include "shell/frame.h"
#include "shell/shared_state.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // Texts outside the door files are in the locale's character set.
    std::setlocale(LC_CTYPE, "");
    CliRequest request;
    int status = RunCommandLine(argc, argv, Shared.ProgramVersion, std::cout, std::cerr, request);
    if (!request.RunConsole) return status;
    return RunOnTerminal(RunStartup, {FrameTopRows, FrameBottomRows});
}
