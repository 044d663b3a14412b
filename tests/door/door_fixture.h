// Each door test in a scratch directory of its own, with the lock wait as the
// program has it however the test shortened it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "door/door_file_testing.h"
#include "door/door_file.h"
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
        SetDoorLockWait(DoorLockWait);
    }
    void TearDown() override {
        SetDoorLockWait(DoorLockWait);
        SetDoorRewriteHook(nullptr);
        LeaveScratchDirectory(scratch);
    }
    ScratchDirectory scratch;
};
