// One rule of exit statuses over every command: 2 for an argument that is no
// argument the command takes, 1 for a refused value or a finding, 74 for a
// file or directory that cannot be used, 75 for a lock held past the wait.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>

#include "cli/cli_fixture.h"
#include "door/door_run.h"
#include "support/door_node_process.h"

namespace {

class ExitStatusTest : public DatedCliTest {
protected:
    void SetUp() override {
        DatedCliTest::SetUp();
        MakeDoorDirectory();
    }
    // A holder is still alive here only if a case ended before its own clean-up. It is stopped
    // before the base class clears up, so that no process outlives the test.
    void TearDown() override {
        if (Holder > 0) {
            kill(Holder, SIGTERM);
            WaitFor(Holder);
        }
        CliTest::TearDown();
    }
    // The process holding a lock for the current case, or -1 for none. The checks for a value
    // above 0 matter: kill with -1 would signal every process the user may signal.
    pid_t Holder = -1;
};

// The state of the door's files before a command. ConfigUnreadable is a directory in the place of
// BRIVELLE.CFG, and JunkPosts a line without the fields of a post.
enum class Before { Nothing, Posts, ConfigLocked, PostsLocked, ConfigUnreadable, JunkPosts };

TEST_F(ExitStatusTest, EveryCommandExitsByOneRule) {
    // The delete cases show where 2 ends and 1 begins: 0 and 12 are no post numbers at all, while
    // 7 is one, but only two posts are there.
    struct Case {
        std::vector<std::string> Arguments;
        Before Setup;
        int Status;
    } const cases[] = {
        {{"automsg", "delete", "abc"}, Before::Posts, 2},
        {{"automsg", "delete", "0"}, Before::Posts, 2},
        {{"automsg", "delete", "12"}, Before::Posts, 2},
        {{"automsg", "delete", "7"}, Before::Posts, 1},
        {{"automsg", "delete", "1", "--text", "not it"}, Before::Posts, 1},
        {{"automsg", "delete", "1"}, Before::Posts, 0},
        {{"automsg", "watch", "--interval", "x"}, Before::Posts, 2},
        {{"check", "--max-findings", "-1"}, Before::Nothing, 2},
        {{"config", "set", "XX", "1"}, Before::Nothing, 2},
        {{"config", "get"}, Before::Nothing, 2},
        {{"config", "set", "MS", "1"}, Before::Nothing, 1},
        {{"automsg", "post", ""}, Before::Nothing, 1},
        {{"automsg", "kill"}, Before::Posts, 1},
        {{"check"}, Before::JunkPosts, 1},
        {{"check"}, Before::Posts, 0},
        {{"-d", "missing", "config", "list"}, Before::Nothing, 74},
        {{"config", "get", "MS"}, Before::ConfigUnreadable, 74},
        {{"config", "set", "MS", "600"}, Before::ConfigUnreadable, 74},
        {{"check"}, Before::ConfigUnreadable, 74},
        {{"config", "set", "MS", "600"}, Before::ConfigLocked, 75},
        {{"config", "get", "MS"}, Before::ConfigLocked, 75},
        {{"automsg", "post", "Hello"}, Before::PostsLocked, 75},
        {{"automsg", "list"}, Before::PostsLocked, 75},
        {{"automsg", "watch", "--once"}, Before::PostsLocked, 75},
        {{"check"}, Before::PostsLocked, 75},
    };
    DoorRun door;
    // A short wait lets the locked cases give up with 75 soon, while the holder still has the
    // lock.
    door.LockWait = std::chrono::milliseconds(100);
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.Arguments) shown += a + " ";
        // The setup appears as its position in the enum, counted from 0, so 3 is PostsLocked.
        SCOPED_TRACE(shown + "(setup " + std::to_string(static_cast<int>(c.Setup)) + ")");
        // The case before may have left a directory here, and remove_all takes a file, a directory
        // or nothing alike.
        std::filesystem::remove_all("BRIVELLE.CFG");
        std::filesystem::remove("BRIVELLE.DAT");
        // Both locked setups get the two posts as well, so PostsLocked has a file to lock.
        if (c.Setup != Before::Nothing && c.Setup != Before::ConfigUnreadable && c.Setup != Before::JunkPosts)
            WriteFileBytes("BRIVELLE.DAT", "Ann~" + Today + "~first\r\nBob~" + Today + "~second\r\n");
        if (c.Setup == Before::JunkPosts) WriteFileBytes("BRIVELLE.DAT", "junk\r\n");
        if (c.Setup == Before::ConfigUnreadable) {
            ASSERT_EQ(mkdir("BRIVELLE.CFG", 0755), 0);
        }
        if (c.Setup == Before::ConfigLocked) WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
        if (c.Setup == Before::ConfigLocked || c.Setup == Before::PostsLocked)
            Holder = StartNode({"hold", c.Setup == Before::ConfigLocked ? "BRIVELLE.CFG" : "BRIVELLE.DAT", "30"}, true);
        CliOutcome outcome = RunCli(c.Arguments, door);
        EXPECT_EQ(outcome.Status, c.Status) << outcome.Err;
        if (c.Status == 2) {
            EXPECT_NE(outcome.Err.find("for usage."), std::string::npos) << outcome.Err;
        }
        // Comparing the pid shows that the message names the process really holding the lock.
        if (c.Status == 75) {
            EXPECT_NE(outcome.Err.find(": locked by pid " + std::to_string(Holder) + "\n"), std::string::npos)
                << outcome.Err;
        }
        // The lock must be gone before the next case replaces the files. WaitFor collects the
        // ended process, and the reset to -1 keeps TearDown from signalling a pid that may by then
        // belong to another.
        if (Holder > 0) {
            kill(Holder, SIGTERM);
            WaitFor(Holder);
            Holder = -1;
        }
    }
}

}  // namespace
