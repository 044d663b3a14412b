// Each door test in a scratch directory of its own, with the lock wait as the
// program has it however the test shortened it.
#pragma once
#include <gtest/gtest.h>

#include "door/door_file_testing.h"
#include "door/door_file.h"
#include "support/temp_directory.h"

class DoorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = EnterScratchDirectory();
        SetDoorLockWait(DoorLockWait);
    }
    void TearDown() override {
        SetDoorLockWait(DoorLockWait);
        LeaveScratchDirectory(scratch);
    }
    ScratchDirectory scratch;
};
