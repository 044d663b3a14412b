// The door's way of sharing its files: every change is made in the file where
// it is, so a node waiting for the lock meanwhile writes into the same file;
// the wait for the lock is fair to a busy node; links are followed as root
// only where their owner could have written the file anyway.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "door/door_file.h"
#include "door/door_fixture.h"
#include "support/door_node_process.h"
#include "support/temp_directory.h"

namespace {

constexpr size_t LineLength = 1024;
constexpr size_t Lines = 1000;
constexpr uid_t DoorUser = 65534;

using DoorSharingTest = DoorFixture;

DoorResult Append(const std::string& name, const std::string& line, const DoorRun& run = {}) {
    return UpdateDoorFile(name, [&](std::vector<std::string>& lines) {
        lines.push_back(line);
        return true;
    }, LineLength, Lines, run);
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

TEST_F(DoorSharingTest, TheFileIsRewrittenWhereItIsWithItsLinksAndAttributes) {
    WriteFileBytes("BRIVELLE.DAT", "old\r\n");
    ASSERT_EQ(link("BRIVELLE.DAT", "node2.dat"), 0);
    chmod("BRIVELLE.DAT", 0640);
    bool attributes = setxattr("BRIVELLE.DAT", "user.door", "kept", 4, 0) == 0;
    const struct stat before = StatOf("BRIVELLE.DAT");
    ASSERT_TRUE(Append("BRIVELLE.DAT", "new").Ok);
    const struct stat after = StatOf("BRIVELLE.DAT");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes("node2.dat"), "old\r\nnew\r\n");
    if (attributes) {
        char value[16] = {};
        EXPECT_EQ(getxattr("BRIVELLE.DAT", "user.door", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
}

// The node opens the file and waits for its lock while the save is inside its
// rewrite; a save that renamed a new file over the path would leave the node
// writing into the old, unlinked one.
pid_t WaitingNode = -1;

void StartNodeDuringRewrite(DoorRewriteStep step) {
    if (step != DoorRewriteStep::JournalWritten || WaitingNode > 0) return;
    WaitingNode = StartNode({"--ordinary", "append", "BRIVELLE.DAT", "1", "NODE"}, false);
    usleep(300000);  // long enough for it to block on the lock
}

TEST_F(DoorSharingTest, ANodeWaitingForTheLockDuringASaveKeepsItsPost) {
    WriteFileBytes("BRIVELLE.DAT", "Old~12-01-2026~old\r\n");
    WaitingNode = -1;
    DoorResult saved = Append("BRIVELLE.DAT", "Mine~12-01-2026~mine", DoorRun{.RewriteHook = StartNodeDuringRewrite, .Notice = {}});
    ASSERT_GT(WaitingNode, 0);
    EXPECT_EQ(WaitFor(WaitingNode), 0);
    ASSERT_TRUE(saved.Ok) << DoorResultText(saved);
    std::string bytes = ReadFileBytes("BRIVELLE.DAT");
    EXPECT_EQ(bytes.rfind("Old~12-01-2026~old\r\nMine~12-01-2026~mine\r\nNODE~", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("~NODE 1\r\n"), std::string::npos) << bytes;
}

// A node that holds the lock for 100 ms and frees it for half a millisecond:
// a waiter blocked in the kernel is handed the lock; one that polled would
// nearly always find it taken again.
TEST_F(DoorSharingTest, ABusyNodeDoesNotStarveTheWait) {
    WriteFileBytes("BRIVELLE.DAT", "");
    pid_t hog = StartNode({"hog", "BRIVELLE.DAT", "30", "100"}, false);
    usleep(50000);
    int saved = 0;
    for (int i = 1; i <= 30; ++i) saved += Append("BRIVELLE.DAT", "post " + std::to_string(i)).Ok ? 1 : 0;
    kill(hog, SIGTERM);
    WaitFor(hog);
    EXPECT_EQ(saved, 30);
}

// Links as root, the door's user being another: a link is followed when its
// owner is root, the user, or the owner of what it leads to.
struct LinkCase {
    const char* Name;
    const char* Links;      // "L": BRIVELLE.DAT -> real.dat; "LL": through middle.dat
    uid_t LinkOwners[2];    // of BRIVELLE.DAT, of middle.dat
    bool Exists;            // real.dat is there
    uid_t FileOwner;
    bool Followed;
    const char* Refusal;    // the message when not followed
};
// A case is shown by its name, so the list of tests is the same at every build.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.Name; }

const LinkCase LinkCases[] = {
    {"RootsLinkToTheDoorUsersFile", "L", {0, 0}, true, DoorUser, true, ""},
    {"TheDoorUsersLinkToItsOwnFile", "L", {DoorUser, 0}, true, DoorUser, true, ""},
    {"TheDoorUsersLinkToRootsFile", "L", {DoorUser, 0}, true, 0, false,
     "BRIVELLE.DAT is a link owned by nobody (uid 65534) to a file owned by root; not followed"},
    {"TheDoorUsersDanglingLink", "L", {DoorUser, 0}, false, 0, false,
     "BRIVELLE.DAT is a link owned by nobody (uid 65534) to a file that does not exist yet; not followed"},
    {"RootsDanglingLink", "L", {0, 0}, false, 0, true, ""},
    {"RootsLinkThroughTheDoorUsersLinkToRootsFile", "LL", {0, DoorUser}, true, 0, false,
     "middle.dat is a link owned by nobody (uid 65534) to a file owned by root; not followed"},
};

class DoorLinkOwnerTest : public DoorSharingTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(DoorLinkOwnerTest, ALinkIsFollowedOnlyWhereItsOwnerCouldWriteTheFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, as the sysop who runs it so";
    const LinkCase& c = GetParam();
    if (c.Exists) {
        WriteFileBytes("real.dat", "Old~12-01-2026~old\r\n");
        ASSERT_EQ(chown("real.dat", c.FileOwner, c.FileOwner), 0);
    }
    if (std::string(c.Links) == "LL") {
        ASSERT_EQ(symlink("real.dat", "middle.dat"), 0);
        ASSERT_EQ(lchown("middle.dat", c.LinkOwners[1], c.LinkOwners[1]), 0);
        ASSERT_EQ(symlink("middle.dat", "BRIVELLE.DAT"), 0);
    } else {
        ASSERT_EQ(symlink("real.dat", "BRIVELLE.DAT"), 0);
    }
    ASSERT_EQ(lchown("BRIVELLE.DAT", c.LinkOwners[0], c.LinkOwners[0]), 0);

    DoorResult saved = Append("BRIVELLE.DAT", "New~12-01-2026~new");
    std::vector<std::string> lines;
    DoorResult read = ReadDoorFile("BRIVELLE.DAT", lines, LineLength, Lines, {});
    EXPECT_EQ(saved.Ok, c.Followed) << DoorResultText(saved);
    EXPECT_EQ(DoorResultText(saved), c.Refusal);
    EXPECT_TRUE(std::filesystem::is_symlink("BRIVELLE.DAT"));
    if (c.Followed) {
        EXPECT_EQ(ReadFileBytes("real.dat"), std::string(c.Exists ? "Old~12-01-2026~old\r\n" : "") +
                                                 "New~12-01-2026~new\r\n");
        EXPECT_TRUE(read.Ok);
    } else {
        EXPECT_EQ(FileExists("real.dat"), c.Exists) << "nothing made where the link points";
        if (c.Exists) {
            EXPECT_EQ(ReadFileBytes("real.dat"), "Old~12-01-2026~old\r\n");
            EXPECT_EQ(DoorResultText(read), c.Refusal);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, DoorLinkOwnerTest, ::testing::ValuesIn(LinkCases),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
