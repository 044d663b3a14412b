// Each door test in a scratch directory of its own, with door settings of its own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "door/door_file.h"
#include "door/door_run.h"
#include "platform/file_faults.h"
#include "support/temp_directory.h"

// The names of this directory's entries that hold `marker` (".bvconfig" for
// whatever the program left beside a door file).
inline std::vector<std::string> EntriesHolding(const std::string& marker) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().find(marker) != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

class DoorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = EnterScratchDirectory();
    }
    void TearDown() override { LeaveScratchDirectory(scratch); }
    ScratchDirectory scratch;
    DoorRun Run;  // the test's own: it shortens the lock wait or sets a hook here
    FileFaultsInjected Faults;  // what the test makes the file steps fail with
};
