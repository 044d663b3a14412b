/*
 * Runs the command line into a buffer, then either writes that buffer out with the resulting
 * status or, when the request asks for the console, starts it on the terminal.
 */
#include <unistd.h>

#include <clocale>
#include <iostream>
#include <sstream>

#include "app/startup.h"
#include "bvconfig_version.h"
#include "cli/cli_app.h"
#include "cli/cli_output.h"
#include "platform/program_end.h"
#include "shell/frame.h"
#include "terminal/terminal.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // Texts outside the door files are in the locale's character set.
    std::setlocale(LC_CTYPE, "");
    CliRequest request;
    std::ostringstream out;
    const CliProgram program{.Version = BV_SHOWN_VERSION, .MenuIdleLimitSeconds = MenuIdleLimitSeconds, .Door = {}};
    int status = RunCommandLine(argc, argv, program, out, std::cerr, request);
    if (!request.RunConsole) return WriteCommandOutput(STDOUT_FILENO, out.str(), std::cerr, status);
    // The lambda holds request by reference, which works because main's local outlives the call.
    return RunOnTerminal([&request] { RunStartup(request.Door); }, {FrameTopRows, FrameBottomRows});
}
