// Runs the command line in this process, in a scratch door directory of its own.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/platform_owner.h"
#include "platform/system_clock.h"
#include "support/temp_directory.h"

struct CliOutcome {
    int Status = -1;
    bool Console = false;
    std::string Out;
    std::string Err;
};

// `door`: the door settings the program starts with (a test shortens the lock wait).
inline CliOutcome RunCli(std::vector<std::string> arguments, const DoorRun& door = {}) {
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
    outcome.Status = RunCommandLine(static_cast<int>(arguments.size()), argv.data(), {.Version = "1.O", .MenuIdleLimitSeconds = 120, .Door = door},
                                    out, err, request);
    outcome.Console = request.RunConsole;
    outcome.Out = out.str();
    outcome.Err = err.str();
    if (here[0] && chdir(here) != 0) ADD_FAILURE() << "cannot return to " << here;
    return outcome;
}


// The names in a directory, sorted: what a command left there.
inline std::vector<std::string> ListDirectory(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A door directory as the door leaves one: its backlog is there, so a command
// makes BRIVELLE.CFG and BRIVELLE.DAT without --create.
inline void MakeDoorDirectory(const std::string& directory = ".") {
    WriteFileBytes(directory + "/BRIVELLE.LOG", "Door log\r\n");
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override { Scratch = EnterScratchDirectory(); }
    void TearDown() override { LeaveScratchDirectory(Scratch); }
    ScratchDirectory Scratch;
    FileFaultsInjected Faults;  // what the test makes the file steps fail with
};

// With the machine's clock, as a command runs, and the day posts are dated by.
class DatedCliTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        Clock.emplace(SystemClockBackend());
        Today = DateText();
        Year = std::to_string(CurrentYear());
    }
    std::optional<PlatformOwner> Clock;  // the machine's clock, as a command has it
    std::string Today, Year;
};
