// A door directory shared across machines: where its locks stay with each
// client a change is refused unless allowed, and a stale handle (another
// machine replaced the file) starts the transaction again instead of failing it.
#include <gtest/gtest.h>

#include <cerrno>

#include "door/door_file.h"
#include "door/door_fixture.h"
#include "door/door_run.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "support/mount_table.h"
#include "support/temp_directory.h"

namespace {

// Tests changes and reads of a door file under two conditions: a pretended mount type for the
// current directory, and file errors injected at a chosen step. The mount is tied to the fixture's
// Run, so a call sees it only when handed that Run, and the teardown drops it before the fixture's
// own. Append makes nearly all the changes, and the bytes on disk are then compared, so a result
// that reports wrongly is caught too.
class DoorMachinesTest : public DoorFixture {
protected:
    void TearDown() override {
        ForgetMountTable(Run);
        DoorFixture::TearDown();
    }
};

// Adds one line at the end of what was read; 1024 and 1000 limit the line length and the number of
// lines. Returning true asks for the change to be written.
DoorResult Append(const std::string& line, const DoorRun& run) {
    return UpdateDoorFile("BRIVELLE.DAT", [&](std::vector<std::string>& lines) {
        lines.push_back(line);
        return true;
    }, 1024, 1000, run);
}

TEST_F(DoorMachinesTest, AChangeWhereLocksStayWithEachClientIsRefusedUnlessAllowed) {
    WriteFileBytes("BRIVELLE.DAT", "A~01-01-2026~one\r\n");
    MountCurrentDirectoryAs(Run, "fuse.sshfs", "door@board:/bbs");
    DoorResult refused = Append("B~01-01-2026~two", Run);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(DoorResultText(refused), "BRIVELLE.DAT: cannot write: locks on sshfs reach no other machine");
    EXPECT_NE(refused.Advice.find("--only-this-machine"), std::string::npos);
    EXPECT_EQ(refused.Override, "--only-this-machine");
    EXPECT_EQ(refused.Brief, "sshfs locks are local");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "A~01-01-2026~one\r\n");
    // Gone beforehand, so that if the file exists afterwards only the refused change can have made
    // it.
    std::remove("BRIVELLE.CFG");
    EXPECT_FALSE(UpdateDoorFile("BRIVELLE.CFG", [](std::vector<std::string>& l) { l.push_back("MS:600"); return true; },
                                100, 100, Run).Ok);
    EXPECT_FALSE(ProbeFile("BRIVELLE.CFG").Exists) << "a refused change created the file";

    std::vector<std::string> lines;
    EXPECT_TRUE(ReadDoorFile("BRIVELLE.DAT", lines, 1024, 1000, Run).Ok) << "reading is no change";
    EXPECT_EQ(lines.size(), 1u);

    Run.OnlyThisMachine = true;
    EXPECT_TRUE(Append("B~01-01-2026~two", Run).Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "A~01-01-2026~one\r\nB~01-01-2026~two\r\n");

    Run.OnlyThisMachine = false;
    // With the permission withdrawn, these types must pass by themselves, even a FUSE type with an
    // invented name: a type is not refused merely for being FUSE.
    for (const char* shared : {"fuse.glusterfs", "nfs4", "ext4", "fuse.someonesfs"}) {
        MountCurrentDirectoryAs(Run, shared, "somewhere");
        EXPECT_TRUE(Append(std::string("C~01-01-2026~") + shared, Run).Ok) << shared;
    }
}

TEST_F(DoorMachinesTest, AStaleHandleAnywhereInATransactionRetriesIt) {
    // ENOENT is paired with ESTALE at open and read, since a file being replaced can look missing
    // for a moment.
    struct Case {
        FileStep Step;
        int Error;
    } const cases[] = {
        {FileStep::DoorOpen, ESTALE}, {FileStep::DoorOpen, ENOENT}, {FileStep::DoorStat, ESTALE},
        {FileStep::DoorLock, ESTALE}, {FileStep::DoorRead, ESTALE}, {FileStep::DoorRead, ENOENT},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Step));
        WriteFileBytes("BRIVELLE.DAT", "A~01-01-2026~one\r\n");
        // Three failures, then success: few enough for the retries to outlast.
        InjectFileFault(c.Step, c.Error, 3);
        const std::string line = "B~01-01-2026~" + std::to_string(++n);
        DoorResult changed = Append(line, Run);
        EXPECT_TRUE(changed.Ok) << DoorResultText(changed);
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "A~01-01-2026~one\r\n" + line + "\r\n") << "once, not lost, not twice";
        // Set again so that the read meets the same failures as the change did.
        InjectFileFault(c.Step, c.Error, 3);
        std::vector<std::string> lines;
        DoorResult read = ReadDoorFile("BRIVELLE.DAT", lines, 1024, 1000, {});
        EXPECT_TRUE(read.Ok) << DoorResultText(read);
        EXPECT_EQ(lines.size(), 2u);
    }
}

TEST_F(DoorMachinesTest, AHandleStaleEveryTimeFailsTheChangeAfterTheAttemptsWithNothingWritten) {
    WriteFileBytes("BRIVELLE.DAT", "A~01-01-2026~one\r\n");
    // 1000 failures outnumber the attempts, so the last error reaches the caller.
    InjectFileFault(FileStep::DoorOpen, ESTALE, 1000);
    DoorResult failed = Append("B~01-01-2026~two", Run);
    EXPECT_FALSE(failed.Ok);
    EXPECT_EQ(DoorResultText(failed), "BRIVELLE.DAT: cannot open: Stale file handle");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "A~01-01-2026~one\r\n");
}

}  // namespace
