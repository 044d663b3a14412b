// A change reported failed never takes effect, now or later: where the old
// content cannot be put back (a persistent EIO at the write and at the
// write-back), the journal becomes an undo record, and the next run puts the
// old content back while the file is still that failed state.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "door/door_file.h"
#include "door/door_fixture.h"
#include "platform/file_faults.h"
#include "support/door_node_process.h"

namespace {

constexpr size_t LineLength = 1024;
constexpr size_t Lines = 1000;

const std::string Old = "AC:10\r\nTS:the old topic of the board\r\nMS:600\r\n";

using FailedChangeTest = DoorFixture;

DoorResult Change(const std::vector<std::string>& lines) {
    return UpdateDoorFile("BRIVELLE.CFG", [&](std::vector<std::string>& now) {
        now = lines;
        return true;
    }, LineLength, Lines, {});
}

DoorResult Read(std::vector<std::string>& lines) { return ReadDoorFile("BRIVELLE.CFG", lines, LineLength, Lines, {}); }

const struct {
    const char* Why;
    std::vector<std::string> New;
    bool Damaged;  // the half write-back leaves bytes of the new content
} Changes[] = {
    {"shrinking", {"DE:5"}, false},
    {"growing", {"DE:5", "TS:the old topic of the board", "MS:600", "SY:a chat entrance message, long enough"}, true},
};
const auto& Growing = Changes[1];

// The write fails half way and so does the write-back of the old bytes.
DoorResult FailTwice(const std::vector<std::string>& lines) {
    InjectFileFault(FileStep::Write, EIO, 2);
    DoorResult failed = Change(lines);
    ClearFileFaults();
    return failed;
}

TEST_F(FailedChangeTest, TheNextRunPutsTheOldContentBack) {
    for (const auto& c : Changes) {
        SCOPED_TRACE(c.Why);
        WriteFileBytes("BRIVELLE.CFG", Old);
        DoorResult failed = FailTwice(c.New);
        EXPECT_FALSE(failed.Ok);
        EXPECT_EQ(failed.Error, EIO);
        EXPECT_EQ(failed.Note, "the old content could not be put back after the failed write; the file holds part of "
                               "the change until the next run puts the old content back from .BRIVELLE.CFG.bvconfig-undo");
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG") != Old, c.Damaged);
        EXPECT_EQ(EntriesHolding(".bvconfig"), std::vector<std::string>{".BRIVELLE.CFG.bvconfig-undo"});
        std::vector<std::string> lines;
        DoorResult read = Read(lines);
        ASSERT_TRUE(read.Ok) << DoorResultText(read);
        EXPECT_EQ(read.Note, "");
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), Old);
        EXPECT_EQ(lines, (std::vector<std::string>{"AC:10", "TS:the old topic of the board", "MS:600"}));
        EXPECT_TRUE(EntriesHolding(".bvconfig").empty());
        // Tried again, the change is made once.
        ASSERT_TRUE(Change(c.New).Ok);
        Read(lines);
        EXPECT_EQ(lines, c.New);
    }
}

// A node that changed the failed file before the next run: its change stays,
// the record is kept aside and the sysop told.
TEST_F(FailedChangeTest, ANodesLaterChangeStaysAndTheRecordIsKeptAside) {
    WriteFileBytes("BRIVELLE.CFG", Old);
    FailTwice(Growing.New);
    ASSERT_EQ(WaitFor(StartNode({"--ordinary", "set", "BRIVELLE.CFG", "DE:", "7", "1"}, false)), 0);
    const std::string after_node = ReadFileBytes("BRIVELLE.CFG");
    std::vector<std::string> lines;
    DoorResult read = Read(lines);
    ASSERT_TRUE(read.Ok) << DoorResultText(read);
    EXPECT_EQ(read.Note.rfind("an unfinished change is kept aside (see bvconfig check): .BRIVELLE.CFG.bvconfig-undo-kept-",
                              0),
              0u)
        << read.Note;
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), after_node);
    std::vector<KeptDoorJournal> kept = KeptDoorJournals("BRIVELLE.CFG");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].Undo);
    EXPECT_TRUE(kept[0].Readable);
}

// While the old content still cannot be put back, no change builds on the failed state.
TEST_F(FailedChangeTest, NoChangeBuildsOnAFailedStateThatCannotBeUndoneYet) {
    WriteFileBytes("BRIVELLE.CFG", Old);
    FailTwice(Growing.New);
    InjectFileFault(FileStep::Write, EIO, 1);
    DoorResult refused = Change({"AC:30"});
    ClearFileFaults();
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Error, EIO);
    EXPECT_NE(refused.Note.find("could not be put back yet"), std::string::npos) << refused.Note;
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG").find("AC:30"), std::string::npos);
    EXPECT_EQ(EntriesHolding(".bvconfig"), std::vector<std::string>{".BRIVELLE.CFG.bvconfig-undo"});
    std::vector<std::string> lines;
    ASSERT_TRUE(Read(lines).Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), Old);
}

}  // namespace
