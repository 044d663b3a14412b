// A lock held past the wait names its holder where the file system tells one
// (F_GETLK's pid), and says "another program" where it does not.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "door/door_fixture.h"
#include "door/door_result.h"
#include "support/door_node_process.h"

namespace {

class DoorLockHolderTest : public DoorFixture {
protected:
    void TearDown() override {
        if (Holder > 0) {
            kill(Holder, SIGTERM);
            WaitFor(Holder);
        }
        if (Descriptor >= 0) close(Descriptor);
        DoorFixture::TearDown();
    }
    pid_t Holder = -1;
    int Descriptor = -1;
};

DoorResult Append(const DoorRun& run) {
    return UpdateDoorFile("BRIVELLE.DAT", [](std::vector<std::string>& lines) {
        lines.push_back("B~01-01-2026~two");
        return true;
    }, 1024, 1000, run);
}

TEST_F(DoorLockHolderTest, TheHoldersPidIsNamedWhereTheFileSystemTellsIt) {
    WriteFileBytes("BRIVELLE.DAT", "A~01-01-2026~one\r\n");
    Run.LockWait = std::chrono::milliseconds(100);
    Holder = StartNode({"hold", "BRIVELLE.DAT", "30"}, true);
    DoorResult held = Append(Run);
    EXPECT_TRUE(held.LockTimedOut);
    EXPECT_EQ(held.LockHolder, Holder);
    EXPECT_EQ(DoorReasonText(held), "locked by pid " + std::to_string(Holder));
    kill(Holder, SIGTERM);
    WaitFor(Holder);
    Holder = -1;

    // A lock of an open file description has no process to name.
    Descriptor = open("BRIVELLE.DAT", O_RDWR | O_CLOEXEC);
    ASSERT_GE(Descriptor, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(Descriptor, F_OFD_SETLK, &lock), 0);
    DoorResult unnamed = Append(Run);
    EXPECT_TRUE(unnamed.LockTimedOut);
    EXPECT_EQ(unnamed.LockHolder, 0);
    EXPECT_EQ(DoorResultText(unnamed), "BRIVELLE.DAT: cannot lock: locked by another program");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "A~01-01-2026~one\r\n");
}

}  // namespace
