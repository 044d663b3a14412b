// The existence test as the screens take it: an empty door file is deleted, a
// missing one stays missing, and one that cannot be read ends the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/program_end.h"
#include "shell/door_file_status.h"
#include "support/temp_directory.h"

namespace {

class DoorFilePresenceTest : public ::testing::Test {
protected:
    void SetUp() override { scratch = EnterScratchDirectory(); }
    void TearDown() override { LeaveScratchDirectory(scratch); }
    ScratchDirectory scratch;
};

TEST_F(DoorFilePresenceTest, TheExistenceTestDeletesAnEmptyFileAndCreatesNothing) {
    EXPECT_FALSE(DoorFileHasContent("BRIVELLE.CFG"));
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
    WriteFileBytes("BRIVELLE.CFG", "");
    EXPECT_FALSE(DoorFileHasContent("BRIVELLE.CFG"));
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
    WriteFileBytes("BRIVELLE.CFG", "x");
    EXPECT_TRUE(DoorFileHasContent("BRIVELLE.CFG"));
}

TEST_F(DoorFilePresenceTest, ADirectoryInPlaceOfADoorFileIsReported) {
    std::filesystem::create_directory("BRIVELLE.CFG");
    try {
        DoorFileHasContent("BRIVELLE.CFG");
        FAIL() << "no report";
    } catch (const ProgramEnd& end) {
        EXPECT_NE(end.Status, 0);
        EXPECT_NE(end.Report.find("BRIVELLE.CFG"), std::string::npos);
        EXPECT_NE(end.Report.find("directory"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_directory("BRIVELLE.CFG"));
}

}  // namespace
