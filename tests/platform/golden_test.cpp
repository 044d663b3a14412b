// The golden screens themselves: a missing golden file fails its test instead of
// being written, and only BV_UPDATE_GOLDEN=1 writes one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/simulation.h"
#include "platform/text_screen.h"
#include "support/simulated_test.h"
#include "support/golden.h"
#include "support/temp_directory.h"

namespace {

// Each test begins with the update variable unset and "golden" on row 5 of a simulated screen. The
// environment belongs to the whole process, so the caller's setting is put back afterwards for the
// tests that follow.
class GoldenTest : public SimulatedTest {
protected:
    void SetUp() override {
        // Copied into a string first, because the pointer from getenv need not survive the
        // unsetenv below.
        if (const char* update = std::getenv("BV_UPDATE_GOLDEN")) Saved = update;
        unsetenv("BV_UPDATE_GOLDEN");  // `make golden` runs this test too
        StartSimulation();
        Locate(5, 1);
        PrintText("golden");
        Scratch = EnterScratchDirectory();
    }
    void TearDown() override {
        LeaveScratchDirectory(Scratch);
        if (Saved) setenv("BV_UPDATE_GOLDEN", Saved->c_str(), 1);
        else unsetenv("BV_UPDATE_GOLDEN");
    }
    // Empty means the variable was not set at all, which differs from set to an empty text.
    std::optional<std::string> Saved;
    ScratchDirectory Scratch;
};

// The golden files go to the scratch directory, so the bare names checked here refer to the same
// place.
TEST_F(GoldenTest, AMissingGoldenFileFailsAndIsNotWritten) {
    ::testing::AssertionResult result = MatchesGoldenScreenIn(Scratch.Path, "absent");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("no golden screen"), std::string::npos) << result.message();
    EXPECT_FALSE(FileExists("absent.screen"));

    setenv("BV_UPDATE_GOLDEN", "0", 1);  // only 1 is a request
    EXPECT_FALSE(MatchesGoldenScreenIn(Scratch.Path, "absent"));
    EXPECT_FALSE(FileExists("absent.screen"));
}

TEST_F(GoldenTest, OnlyAnExplicitRequestWritesAndThenTheScreenMatches) {
    setenv("BV_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(MatchesGoldenScreenIn(Scratch.Path, "written"));
    ASSERT_TRUE(FileExists("written.screen"));
    EXPECT_FALSE(FileExists("written.screen.new"));

    // With the request still in force the next calls would write the file again and pass,
    // comparing nothing.
    unsetenv("BV_UPDATE_GOLDEN");
    EXPECT_TRUE(MatchesGoldenScreenIn(Scratch.Path, "written"));
    const std::string before = ReadFileBytes("written.screen");
    // The stored screen has nothing on row 6, so the report must name that line.
    Locate(6, 1);
    PrintText("changed");
    ::testing::AssertionResult result = MatchesGoldenScreenIn(Scratch.Path, "written");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("line 6"), std::string::npos) << result.message();
    EXPECT_EQ(ReadFileBytes("written.screen"), before) << "a difference must not rewrite the file";
}

}  // namespace
