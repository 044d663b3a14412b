// The main of every test program: each test ends with the platform as a fresh
// process has it (no file fault pending), whatever it injected and however it
// ended, so the tests pass in one process and in any order. A test's
// simulation and door settings end with the test that owns them.
#include <gtest/gtest.h>

#include "platform/file_faults_testing.h"

namespace {

class FreshPlatformAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        ClearFileFaults();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPlatformAfterEachTest);
    return RUN_ALL_TESTS();
}
