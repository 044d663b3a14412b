/*
 * Checks how command line arguments decide between running the console, printing help or the
 * version, and refusing. Handle builds an argument vector as main would get it, calls
 * HandleArguments with string streams and returns the status, the run flag and both outputs. Help
 * and version go to the normal output with status 0, refusals to the error output with status 2.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace {

struct ArgumentsOutcome {
    // No case expects -1, so a status that was not set cannot pass for a result.
    int Status = -1;
    bool Run = false;
    std::string Out;
    std::string Err;
};

ArgumentsOutcome Handle(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "bvconfig");
    std::vector<char*> argv;
    // The pointers lead into the strings of the vector, so they are collected only after the
    // program name is inserted; a later insertion could move the strings and leave them dangling.
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    ArgumentsOutcome outcome;
    outcome.Run = true;  // must be cleared by a call that does not run
    // The count leaves out the closing null pointer, as it does for main.
    outcome.Status = HandleArguments(static_cast<int>(arguments.size()), argv.data(), out, err, outcome.Run);
    outcome.Out = out.str();
    outcome.Err = err.str();
    return outcome;
}

const std::string Usage = "usage: bvconfig [--help | --version]\n";

TEST(CommandLine, WithoutArgumentsTheConsoleRunsAndNothingIsPrinted) {
    ArgumentsOutcome outcome = Handle({});
    EXPECT_TRUE(outcome.Run);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "");
}

TEST(CommandLine, AnEmptyArgumentVectorRunsTheConsole) {
    std::ostringstream out, err;
    char* argv[] = {nullptr};
    // Starts as false, the reverse of Handle, so the call itself must set it. The count of 0 means
    // that even the program name is absent.
    bool run = false;
    EXPECT_EQ(HandleArguments(0, argv, out, err, run), 0);
    EXPECT_TRUE(run);
}

TEST(CommandLine, HelpNamesTheDoorFilesAndTheMainMenuKeys) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        ArgumentsOutcome outcome = Handle({option});
        EXPECT_FALSE(outcome.Run);
        EXPECT_EQ(outcome.Status, 0);
        EXPECT_EQ(outcome.Err, "");
        // Finding the text at position 0 means that the output starts with the usage line.
        EXPECT_EQ(outcome.Out.rfind(Usage, 0), 0u) << outcome.Out;
        for (const char* needle : {"current directory", "BRIVELLE.CFG", "BRIVELLE.DAT", "BRIVELLE.LOG", "BRIVELLE.MSG",
                                   "A       automessage editor", "C       configuration", "V       view files",
                                   "Q, Esc  quit", "--version"}) {
            EXPECT_NE(outcome.Out.find(needle), std::string::npos) << needle;
        }
    }
}

TEST(CommandLine, HelpFitsAnEightyColumnTerminal) {
    std::istringstream lines(Handle({"--help"}).Out);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), 79u) << line;
}

// The version ends in a capital letter O and not in the digit 0, so the two must not be swapped.
TEST(CommandLine, VersionEndsInTheLetterO) {
    ArgumentsOutcome outcome = Handle({"--version"});
    EXPECT_FALSE(outcome.Run);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Out, "bvconfig 1.O\n");
    EXPECT_EQ(outcome.Err, "");
}

TEST(CommandLine, TheFirstOfSeveralKnownOptionsDecides) {
    EXPECT_EQ(Handle({"--version", "--help"}).Out, "bvconfig 1.O\n");
    EXPECT_EQ(Handle({"-h", "--version"}).Out.rfind(Usage, 0), 0u);
}

TEST(CommandLine, AnyOtherArgumentIsRefusedByName) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Named;
    };
    // All arguments are checked before a known option acts, so "--help" followed by "--bogus"
    // prints no help, and the first unknown one is named. Options must match exactly, including
    // case, and an empty argument counts as unknown.
    const Case cases[] = {
        {{"-x"}, "-x"},
        {{"--verbose"}, "--verbose"},
        {{"help"}, "help"},
        {{"--HELP"}, "--HELP"},
        {{"--help=yes"}, "--help=yes"},
        {{"-hv"}, "-hv"},
        {{"-"}, "-"},
        {{"--"}, "--"},
        {{""}, ""},
        {{"BRIVELLE.CFG"}, "BRIVELLE.CFG"},
        {{"--help", "--bogus"}, "--bogus"},
        {{"--version", "x", "y"}, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Named);
        ArgumentsOutcome outcome = Handle(c.Arguments);
        EXPECT_FALSE(outcome.Run);
        EXPECT_EQ(outcome.Status, 2);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err, "bvconfig: unknown argument '" + c.Named + "'\n" + Usage);
    }
}

}  // namespace
