// Runs the command line in this process, in a scratch door directory of its own.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

#include "platform/clock.h"
#include "platform/system_clock.h"
#include "support/temp_directory.h"

struct CliOutcome {
    int Status = -1;
    bool Console = false;
    std::string Out;
    std::string Err;
};

inline CliOutcome RunCli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "bvconfig");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    // -d changes the directory of the process; each run starts where the test is.
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) here[0] = '\0';
    std::ostringstream out, err;
    CliRequest request;
    CliOutcome outcome;
    outcome.Status = RunCommandLine(static_cast<int>(arguments.size()), argv.data(), "1.O", out, err, request);
    outcome.Console = request.RunConsole;
    outcome.Out = out.str();
    outcome.Err = err.str();
    if (here[0] && chdir(here) != 0) ADD_FAILURE() << "cannot return to " << here;
    return outcome;
}


class CliTest : public ::testing::Test {
protected:
    void SetUp() override { Scratch = EnterScratchDirectory(); }
    void TearDown() override { LeaveScratchDirectory(Scratch); }
    ScratchDirectory Scratch;
};

// With the machine's clock, as a command runs, and the day posts are dated by.
class DatedCliTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        AttachSystemClock();
        Today = DateText();
        Year = std::to_string(CurrentYear());
    }
    std::string Today, Year;
};
