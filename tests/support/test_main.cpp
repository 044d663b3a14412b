// The main of every test program: each test ends with the platform as a fresh
// process has it (no backend attached, no file fault pending, the machine's own
// mount table), whatever it attached or injected and however it ended, so the
// tests pass in one process and in any order.
#include <gtest/gtest.h>

#include "platform/file_faults_testing.h"
#include "platform/file_system_testing.h"
#include "platform/simulation.h"

namespace {

class FreshPlatformAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        EndSimulation();
        ClearFileFaults();
        SetMountTableForTests("");
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPlatformAfterEachTest);
    return RUN_ALL_TESTS();
}
