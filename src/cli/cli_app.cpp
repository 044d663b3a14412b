/*
 * Takes a command line from raw arguments to an exit status in a fixed order: the arguments are
 * parsed, the chosen command checks its input, the door directory becomes the current one, and the
 * command runs. A usage error at either of the first two steps ends the run before the directory
 * changes. When the chosen row has nothing to run, the request is filled for the caller instead.
 */
#include "cli/cli_app.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>

#include "cli/cli_arguments.h"
#include "cli/cli_setup.h"
#include "door/door_directory.h"
#include "door/door_run.h"
#include "platform/file_errors.h"
#include "platform/platform_owner.h"
#include "platform/system_clock.h"

namespace {

// The door directory becomes the current one, for the commands and the console
// alike, reached only through links the door core trusts.
bool EnterDirectory(const std::string& directory, std::ostream& err) {
    DoorResult entered = EnterDoorDirectory(directory);
    if (entered.Ok) return true;
    // A "follow" failure is told in the core's own words; other failures get the wording for a
    // directory that cannot be opened.
    if (entered.Operation == "follow")
        PrintMessage(err, DoorResultText(entered));
    else
        PrintMessage(err, entered.File + ": cannot open the door directory: " + FileErrorText(entered.Error));
    return false;
}

int UsageError(std::ostream& err, const std::string& message, const std::string& help_for) {
    PrintMessage(err, message);
    err << "Run '" << help_for << " --help' for usage.\n";
    return ExitStatus::Usage;
}

}  // namespace

int RunCommandLine(int argc, char** argv, const CliProgram& program, std::ostream& out, std::ostream& err,
                   CliRequest& request) {
    // Cleared first, so a request used before cannot still ask for the console when this run
    // fails.
    request = CliRequest{};
    CliInput input;
    std::vector<std::string> arguments;
    NamedCommands named;
    if (UsageProblem problem = ParseArguments(argc, argv, arguments, named, input); !problem.Message.empty())
        return UsageError(err, problem.Message, problem.HelpFor);
    if (named.ParserPrints) {
        CLI::App app;
        std::vector<CLI::App*> parsers = SetUpParser(app, input, program, named.Rows);
        try {
            // CLI11 reads a vector from its back, which is why ParseArguments hands the arguments
            // over reversed.
            app.parse(arguments);
        } catch (const CLI::ParseError& error) {
            if (error.get_exit_code() == 0) return app.exit(error, out, err);  // --help, --version
            // Every usage error is found before the parser; this is the last resort.
            return UsageError(err, error.what(), CommandPathName(ParsedCommand(parsers)));
        }
    }
    // The last row is the deepest command named; with no command it is the program's own row, so
    // Rows is not empty here.
    const CliCommand& command = *named.Rows.back();
    if (command.Ready)
        if (std::string problem = command.Ready(input); !problem.empty())
            return UsageError(err, problem, CommandPathName(command));
    if (!EnterDirectory(input.Directory, err)) return ExitStatus::FileError;
    DoorRun door = program.Door;
    door.OnlyThisMachine = input.OnlyThisMachine;
    if (!command.Run) {
        request.RunConsole = true;
        request.Door = door;
        return ExitStatus::Done;
    }
    // A named local, so it lives until the command has returned; the console path leaves before it
    // is made.
    PlatformOwner platform(SystemClockBackend());
    return command.Run(input, CliStreams{out, err, input.Directory, door});
}
