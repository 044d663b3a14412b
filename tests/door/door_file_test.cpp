// Locked updates of a door file: links, owners and rights kept, a peer under the
// same lock (the door node, a real process) never loses a change, and a lock held
// too long gives up with nothing written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <grp.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "door/door_file.h"
#include "door/door_fixture.h"
#include "support/door_node_process.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "support/temp_directory.h"

namespace {

constexpr size_t LineLength = 1024;
constexpr size_t Lines = 1000;

using DoorFileTest = DoorFixture;

DoorResult Append(const std::string& name, const std::string& line, const LockWaitNotice& notice = {}) {
    return UpdateDoorFile(name, [&](std::vector<std::string>& lines) {
        lines.push_back(line);
        return true;
    }, LineLength, Lines, WithNotice({}, notice));
}

// Follows symlinks, so it describes the file behind a link; the link test uses lstat for the link
// itself. If stat fails, the expectation is recorded and a zeroed struct comes back, as ASSERT
// cannot be used in a function that returns a value.
struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// The marker ends before the dot or dash, so it matches temporary files (".bvconfig.") as well as
// journals (".bvconfig-journal"). It covers the working directory alone: tests that write in a
// subdirectory look through that one themselves.
std::vector<std::string> Leftovers() { return EntriesHolding(".bvconfig"); }

constexpr uid_t Nobody = 65534;

// Runs `body` as an unprivileged user when the test runs as root, else as it is.
template <class Body>
int AsNormalUser(Body body) {
    // In a child, because a process that gave up root with setuid cannot take it back, and later
    // tests may need it.
    return InChild([&] {
        // The groups go first, as setgroups and setgid need the root rights that setuid gives
        // away. Root's extra groups are dropped as well, or one of them could grant access the
        // test means to deny. 99 stands apart from the small codes the bodies return.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) return 99;
        return body();
    });
}

TEST_F(DoorFileTest, AChangeIsMadeToTheFileAsItIsNow) {
    // Mixed line ends on purpose: the save reads both kinds and writes CRLF throughout, so the
    // bare "\n" after "two" becomes "\r\n".
    WriteFileBytes("BRIVELLE.DAT", "one\r\ntwo\n");
    ASSERT_TRUE(Append("BRIVELLE.DAT", "three").Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "one\r\ntwo\r\nthree\r\n");
    std::vector<std::string> lines;
    // Both limits are 2, so of the three lines the first two come back, cut to two bytes: "one"
    // gives "on" and "two" gives "tw". The lower-case name must find the upper-case file.
    ASSERT_TRUE(ReadDoorFile("brivelle.dat", lines, 2, 2, {}).Ok);
    EXPECT_EQ(lines, (std::vector<std::string>{"on", "tw"}));
    EXPECT_TRUE(Leftovers().empty());
}

// The door's own name ignoring case: an existing brivelle.cfg is the file changed.
TEST_F(DoorFileTest, TheDoorFileIsFoundIgnoringCase) {
    WriteFileBytes("brivelle.cfg", "TS:x\r\n");
    ASSERT_TRUE(Append("BRIVELLE.CFG", "MS:600").Ok);
    EXPECT_EQ(ReadFileBytes("brivelle.cfg"), "TS:x\r\nMS:600\r\n");
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
    ASSERT_TRUE(UpdateDoorFile("BRIVELLE.CFG", [](std::vector<std::string>& lines) {
        lines.clear();
        return true;
    }, LineLength, Lines, {}).Ok);
    EXPECT_EQ(ReadFileBytes("brivelle.cfg"), "");
}

TEST_F(DoorFileTest, AChangeThatDeclinesWritesNothingAndCreatesNothing) {
    WriteFileBytes("BRIVELLE.CFG", "TS:x\r\n");
    struct stat before = StatOf("BRIVELLE.CFG");
    auto decline = [](std::vector<std::string>&) { return false; };
    ASSERT_TRUE(UpdateDoorFile("BRIVELLE.CFG", decline, LineLength, Lines, {}).Ok);
    EXPECT_EQ(StatOf("BRIVELLE.CFG").st_ino, before.st_ino);
    ASSERT_TRUE(UpdateDoorFile("BRIVELLE.DAT", decline, LineLength, Lines, {}).Ok);
    EXPECT_FALSE(FileExists("BRIVELLE.DAT"));
}

TEST_F(DoorFileTest, AMissingFileIsCreatedWithTheProgramsNameAndTheUmask) {
    mode_t old = umask(027);
    DoorResult result = Append("BRIVELLE.CFG", "MS:600");
    umask(old);
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:600\r\n");
    EXPECT_EQ(StatOf("BRIVELLE.CFG").st_mode & 07777, 0640u);
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadDoorFile("BRIVELLE.DAT", lines, LineLength, Lines, {}).Ok);
    EXPECT_TRUE(lines.empty());
}

// The links a board uses to share one door directory, and what each save keeps.
struct LinkCase {
    const char* Name;
    void (*Make)();  // leaves BRIVELLE.CFG naming shared/real.cfg with "old"
};
// A case is shown by its name, so the list of tests is the same at every build.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.Name; }

// 0604 is an unlikely result of a umask, so finding it after the save shows that the mode was
// carried over and not made afresh.
void MakeShared() {
    std::filesystem::create_directory("shared");
    WriteFileBytes("shared/real.cfg", "old\r\n");
    chmod("shared/real.cfg", 0604);
}
const LinkCase LinkCases[] = {
    {"Symlink", [] { MakeShared(); symlink("shared/real.cfg", "BRIVELLE.CFG"); }},
    {"ChainOfSymlinks",
     [] {
         MakeShared();
         // A symlink's target is resolved from the link's own directory, hence "real.cfg" and not
         // "shared/real.cfg". The path then runs from BRIVELLE.CFG over shared/middle.cfg to
         // shared/real.cfg.
         symlink("real.cfg", "shared/middle.cfg");
         symlink("shared/middle.cfg", "BRIVELLE.CFG");
     }},
    {"AbsoluteSymlink",
     [] {
         MakeShared();
         symlink((std::filesystem::current_path() / "shared/real.cfg").c_str(), "BRIVELLE.CFG");
     }},
    {"HardLink", [] { MakeShared(); link("shared/real.cfg", "BRIVELLE.CFG"); }},
};

class DoorLinkTest : public DoorFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(DoorLinkTest, TheSaveReachesTheSharedFileAndTheLinkStays) {
    GetParam().Make();
    struct stat link_before {};
    lstat("BRIVELLE.CFG", &link_before);
    ASSERT_TRUE(Append("BRIVELLE.CFG", "new").Ok);
    EXPECT_EQ(ReadFileBytes("shared/real.cfg"), "old\r\nnew\r\n");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "old\r\nnew\r\n");
    struct stat link_after {};
    lstat("BRIVELLE.CFG", &link_after);
    // A save that renamed a new file over BRIVELLE.CFG would turn the symlink into a regular file
    // and leave shared/real.cfg old. For the hard link both sides are 0.
    EXPECT_EQ(S_ISLNK(link_after.st_mode), S_ISLNK(link_before.st_mode));
    EXPECT_EQ(StatOf("shared/real.cfg").st_mode & 07777, 0604u);
    // A hard link has no file type to look at; its sign is the link count. Both names share one
    // inode, so 2 must remain, where a rename would leave 1 and part the two names.
    if (!S_ISLNK(link_before.st_mode)) {
        EXPECT_EQ(StatOf("shared/real.cfg").st_nlink, 2u);
    }
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_TRUE(std::filesystem::is_empty("shared") == false);
    // For the symlinks the real file lives in shared, so a temporary file made beside it would be
    // out of Leftovers' sight.
    for (const auto& entry : std::filesystem::directory_iterator("shared"))
        EXPECT_EQ(entry.path().filename().string().find(".bvconfig."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Links, DoorLinkTest, ::testing::ValuesIn(LinkCases),
                         [](const auto& test) { return std::string(test.param.Name); });


// As root, a file of the door's own user stays that user's, with its mode.
TEST_F(DoorFileTest, AsRootTheOwnerAndGroupOfTheFileAreKept) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    WriteFileBytes("BRIVELLE.CFG", "old\r\n");
    ASSERT_EQ(chown("BRIVELLE.CFG", Nobody, Nobody), 0);
    chmod("BRIVELLE.CFG", 0640);
    ASSERT_TRUE(Append("BRIVELLE.CFG", "new").Ok);
    struct stat after = StatOf("BRIVELLE.CFG");
    EXPECT_EQ(after.st_uid, Nobody);
    EXPECT_EQ(after.st_gid, Nobody);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "old\r\nnew\r\n");
}


TEST_F(DoorFileTest, AFileTheUserMayNotWriteIsRefusedAndKept) {
    // Open to everyone, so that the unprivileged child could create a temporary file here. The
    // refusal must therefore come from the file's own 0444 and not from the directory.
    chmod(".", 0777);
    WriteFileBytes("BRIVELLE.CFG", "old\r\n");
    chmod("BRIVELLE.CFG", 0444);
    int status = AsNormalUser([] {
        DoorResult result = Append("BRIVELLE.CFG", "new");
        if (result.Ok) return 1;
        if (result.Error != EACCES || result.Operation != "write") return 2;
        return Leftovers().empty() ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "old\r\n");
}

// A file the user may write in a directory the user may not (root's 0755, or
// read-only 0555): rewritten in place, as the temporary file beside it cannot
// be made; as a normal user, since as root the directory's mode binds nobody.
TEST_F(DoorFileTest, AWritableFileInADirectoryTheUserMayNotWriteIsRewrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to set up the directory";
    // The unprivileged child has to pass through the scratch directory to reach door/, which takes
    // the search bit for others.
    chmod(".", 0755);
    for (mode_t directory : {mode_t{0755}, mode_t{0555}}) {
        SCOPED_TRACE(directory);
        std::filesystem::create_directory("door");
        WriteFileBytes("door/BRIVELLE.CFG", "old\r\n");
        chmod("door/BRIVELLE.CFG", 0666);
        chmod("door", directory);
        const ino_t before = StatOf("door/BRIVELLE.CFG").st_ino;
        int status = AsNormalUser([] {
            DoorResult result = Append("door/BRIVELLE.CFG", "new");
            if (!result.Ok) std::fprintf(stderr, "%s\n", DoorResultText(result).c_str());
            return result.Ok ? 0 : 1;
        });
        chmod("door", 0755);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadFileBytes("door/BRIVELLE.CFG"), "old\r\nnew\r\n");
        struct stat after = StatOf("door/BRIVELLE.CFG");
        EXPECT_EQ(after.st_ino, before) << "the same file, rewritten";
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        // Counts entries whatever their names: the distance from the first to the end iterator is
        // 1 when BRIVELLE.CFG stands alone.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("door"), std::filesystem::directory_iterator()), 1)
            << "no temporary left";
        std::filesystem::remove_all("door");
    }
}

// A file of another user that the sysop's group may write: written in place, so
// it stays the door user's (a rename would hand it to the sysop).
TEST_F(DoorFileTest, AGroupWritableFileOfAnotherUserStaysThatUsers) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to set up another user's file";
    // The open directory would let the child make a temporary file and rename it over the old one,
    // so nothing but the save's own choice keeps the file in place.
    chmod(".", 0777);
    WriteFileBytes("BRIVELLE.CFG", "old\r\n");
    ASSERT_EQ(chown("BRIVELLE.CFG", 0, Nobody), 0);
    chmod("BRIVELLE.CFG", 0664);
    EXPECT_EQ(AsNormalUser([] { return Append("BRIVELLE.CFG", "new").Ok ? 0 : 1; }), 0);
    struct stat after = StatOf("BRIVELLE.CFG");
    // Uid 0 tells the two ways apart: a file created by the child would belong to 65534, and an
    // unprivileged process cannot give it back to root.
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, Nobody);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "old\r\nnew\r\n");
}

// Undoes a test's mount however the test ends, a failed assertion included.
struct MountGuard {
    // Empty means nothing to undo. The path is relative, so the guard has to act before the
    // fixture leaves the scratch directory; as a local of the test body it does.
    std::string Directory;
    ~MountGuard() {
        if (!Directory.empty()) umount2(Directory.c_str(), MNT_DETACH);
    }
};

// A small tmpfs of our own, or a reason why the machine allows none.
std::string MountSmallTmpfs(const std::string& directory, const char* options) {
    std::filesystem::create_directory(directory);
    if (mount("none", directory.c_str(), "tmpfs", 0, options) != 0)
        return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    // An empty answer means mounted; a reason makes the caller skip, as mounting normally needs
    // privileges.
    return "";
}

TEST_F(DoorFileTest, AFullDiskKeepsTheOldFileAndReportsTheReason) {
    std::string why = MountSmallTmpfs("small", "size=64k");
    if (!why.empty()) GTEST_SKIP() << why;
    MountGuard mounted{"small"};
    WriteFileBytes("small/BRIVELLE.CFG", "old\r\n");
    // Fill what is left.
    {
        int fd = open("small/filler", O_WRONLY | O_CREAT, 0600);
        std::string block(4096, 'x');
        // Goes on until no room is left and write returns -1, which with 64k and blocks of 4096
        // bytes takes at most 17 calls.
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }
    // The file would grow from 5 bytes to 5 + 8000 + 2 = 8007, more than the one 4096-byte page it
    // already holds, so spare room in that page cannot hide the full disk.
    DoorResult result = Append("small/BRIVELLE.CFG", std::string(8000, 'n'));
    std::string bytes = ReadFileBytes("small/BRIVELLE.CFG");
    bool leftovers = false;
    for (const auto& entry : std::filesystem::directory_iterator("small"))
        leftovers = leftovers || entry.path().filename().string().find(".bvconfig.") != std::string::npos;
    umount("small");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, ENOSPC);
    EXPECT_EQ(DoorResultText(result), "small/BRIVELLE.CFG: cannot write: No space left on device");
    EXPECT_EQ(bytes, "old\r\n");
    EXPECT_FALSE(leftovers);
}

// A hard-linked file is rewritten in place; a full disk must stop that before
// the first old byte is overwritten.
TEST_F(DoorFileTest, AFullDiskKeepsAHardLinkedFileWhole) {
    // A directory only root writes: its hard links are the sysop's own.
    std::string why = MountSmallTmpfs("small", "size=64k,mode=0755");
    if (!why.empty()) GTEST_SKIP() << why;
    MountGuard mounted{"small"};
    const std::string old = std::string(3000, 'o') + "\r\n";
    WriteFileBytes("small/BRIVELLE.CFG", old);
    ASSERT_EQ(link("small/BRIVELLE.CFG", "small/node2.cfg"), 0);
    {
        int fd = open("small/filler", O_WRONLY | O_CREAT, 0600);
        std::string block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }
    DoorResult result = Append("small/BRIVELLE.CFG", std::string(20000, 'n'));
    std::string bytes = ReadFileBytes("small/BRIVELLE.CFG");
    std::string linked = ReadFileBytes("small/node2.cfg");
    umount("small");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, ENOSPC);
    EXPECT_EQ(bytes, old);
    EXPECT_EQ(linked, old);
}

TEST_F(DoorFileTest, AReadOnlyFileSystemIsReportedAndNothingChanges) {
    std::string why = MountSmallTmpfs("ro", "size=64k");
    if (!why.empty()) GTEST_SKIP() << why;
    MountGuard mounted{"ro"};
    WriteFileBytes("ro/BRIVELLE.CFG", "old\r\n");
    if (mount("none", "ro", "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") != 0) {
        umount("ro");
        GTEST_SKIP() << "cannot remount read-only: " << std::strerror(errno);
    }
    DoorResult result = Append("ro/BRIVELLE.CFG", "new");
    std::vector<std::string> lines;
    DoorResult read = ReadDoorFile("ro/BRIVELLE.CFG", lines, LineLength, Lines, {});
    std::string bytes = ReadFileBytes("ro/BRIVELLE.CFG");
    umount("ro");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, EROFS);
    EXPECT_TRUE(read.Ok) << DoorResultText(read);
    EXPECT_EQ(lines, std::vector<std::string>{"old"});
    EXPECT_EQ(bytes, "old\r\n");
}

// Not a regular file: the real reason, at once, and a FIFO never blocks.
TEST_F(DoorFileTest, ADoorFileThatIsNotARegularFileIsReportedByWhatItIs) {
    ASSERT_EQ(mkfifo("BRIVELLE.CFG", 0600), 0);
    symlink("/dev/null", "BRIVELLE.DAT");
    std::vector<std::string> lines;
    DoorResult fifo_read = ReadDoorFile("BRIVELLE.CFG", lines, LineLength, Lines, {});
    DoorResult fifo_write = Append("BRIVELLE.CFG", "x");
    DoorResult device = Append("BRIVELLE.DAT", "x");
    EXPECT_EQ(DoorResultText(fifo_read), "BRIVELLE.CFG: cannot open: Not a regular file (a FIFO)");
    EXPECT_EQ(DoorResultText(fifo_write), "BRIVELLE.CFG: cannot open: Not a regular file (a FIFO)");
    EXPECT_EQ(DoorResultText(device), "BRIVELLE.DAT: cannot open: Not a regular file (a device)");
    bool has_content = true;
    EXPECT_EQ(TestDoorFile("BRIVELLE.CFG", has_content), NotRegularFifo);
    std::filesystem::create_directory("BRIVELLE.LOG");
    EXPECT_EQ(TestDoorFile("BRIVELLE.LOG", has_content), EISDIR);
    EXPECT_TRUE(std::filesystem::is_symlink("BRIVELLE.DAT"));
}

// The DOS existence test deletes an empty door file, but never cuts a link.
TEST_F(DoorFileTest, AnEmptyDoorFileIsDeletedUnlessReachedThroughALink) {
    // Three empty files: one reached through a symlink, one with two hard-linked names and one
    // with a single name. Deleting either of the first two would cut a link, so BRIVELLE.MSG is
    // the one to go.
    WriteFileBytes("real.cfg", "");
    symlink("real.cfg", "BRIVELLE.CFG");
    WriteFileBytes("BRIVELLE.DAT", "");
    link("BRIVELLE.DAT", "other.dat");
    WriteFileBytes("BRIVELLE.MSG", "");
    bool has_content = true;
    EXPECT_EQ(TestDoorFile("BRIVELLE.CFG", has_content), 0);
    EXPECT_FALSE(has_content);
    EXPECT_EQ(TestDoorFile("BRIVELLE.DAT", has_content), 0);
    EXPECT_EQ(TestDoorFile("BRIVELLE.MSG", has_content), 0);
    EXPECT_TRUE(std::filesystem::is_symlink("BRIVELLE.CFG"));
    EXPECT_TRUE(FileExists("real.cfg"));
    EXPECT_TRUE(FileExists("BRIVELLE.DAT"));
    EXPECT_FALSE(FileExists("BRIVELLE.MSG"));
}

// An empty file is deleted only when the program would create it again alike:
// its owner and group the effective ones, its mode 0666 less the umask.
TEST_F(DoorFileTest, AnEmptyFileIsDeletedOnlyWhenItWouldBeCreatedAgainAlike) {
    // With 022 a new file gets 0666 less 022, that is 0644, so the first case alone matches in
    // owner, group and mode.
    const mode_t mask = umask(022);
    struct Case {
        const char* Why;
        bool Nobody;
        mode_t Mode;
        bool Deleted;
    } const cases[] = {
        {"as a new file would be", false, 0644, true},
        {"another owner and group", true, 0644, false},
        {"the door's user's, writable by its group", true, 0660, false},
        {"rights set by hand", false, 0600, false},
        {"rights set by hand, wider", false, 0666, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        if (c.Nobody && geteuid() != 0) continue;  // only root may give a file away
        WriteFileBytes("BRIVELLE.CFG", "");
        if (c.Nobody) {
            ASSERT_EQ(chown("BRIVELLE.CFG", 65534, 65534), 0);
        }
        ASSERT_EQ(chmod("BRIVELLE.CFG", c.Mode), 0);
        bool has_content = true;
        EXPECT_EQ(TestDoorFile("BRIVELLE.CFG", has_content), 0);
        EXPECT_FALSE(has_content);
        EXPECT_EQ(FileExists("BRIVELLE.CFG"), !c.Deleted);
        if (FileExists("BRIVELLE.CFG")) {
            EXPECT_EQ(StatOf("BRIVELLE.CFG").st_mode & 07777, c.Mode);
            EXPECT_EQ(StatOf("BRIVELLE.CFG").st_uid, c.Nobody ? 65534u : geteuid());
        }
        std::filesystem::remove("BRIVELLE.CFG");
    }
    umask(mask);
}

TEST_F(DoorFileTest, AnEmptyFileAnotherProgramHoldsIsNotDeleted) {
    WriteFileBytes("BRIVELLE.DAT", "");
    pid_t node = StartNode({"hold", "BRIVELLE.DAT", "5"}, true);
    bool has_content = true;
    // A held lock is no error here: the file is reported as empty and just left where it is.
    EXPECT_EQ(TestDoorFile("BRIVELLE.DAT", has_content), 0);
    EXPECT_FALSE(has_content);
    EXPECT_TRUE(FileExists("BRIVELLE.DAT"));
    kill(node, SIGTERM);
    WaitFor(node);
}

TEST_F(DoorFileTest, ALockHeldByAnotherProgramIsWaitedForThenTheChangeFollowsIt) {
    WriteFileBytes("BRIVELLE.DAT", "old\r\n");
    // One second outlasts the quarter of a second after which a notice is due, yet ends within the
    // normal lock wait.
    pid_t node = StartNode({"hold", "BRIVELLE.DAT", "1"}, true);
    int notices = 0;
    std::string noticed;
    DoorResult result = Append("BRIVELLE.DAT", "new", [&](const std::string& file) {
        ++notices;
        noticed = file;
    });
    EXPECT_EQ(WaitFor(node), 0);
    ASSERT_TRUE(result.Ok) << DoorResultText(result);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(noticed, "BRIVELLE.DAT");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "old\r\nnew\r\n");
}

// A moment's contention is no news: the notice comes only once the wait has
// lasted a quarter of a second.
TEST_F(DoorFileTest, ABriefWaitForTheLockGivesNoNotice) {
    WriteFileBytes("BRIVELLE.DAT", "old\r\n");
    pid_t holder = StartNode({"hold", "BRIVELLE.DAT", "0.03"}, true);
    int notices = 0;
    DoorResult result = Append("BRIVELLE.DAT", "new", [&](const std::string&) { ++notices; });
    EXPECT_EQ(WaitFor(holder), 0);
    ASSERT_TRUE(result.Ok) << DoorResultText(result);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "old\r\nnew\r\n");
}

TEST_F(DoorFileTest, ALockNeverReleasedGivesUpAfterTheWaitWithNothingWritten) {
    Run.LockWait = std::chrono::milliseconds(150);
    WriteFileBytes("BRIVELLE.CFG", "old\r\n");
    pid_t node = StartNode({"hold", "BRIVELLE.CFG", "30"}, true);
    bool changed = false;
    DoorResult result = UpdateDoorFile("BRIVELLE.CFG", [&](std::vector<std::string>&) {
        changed = true;
        return true;
    }, LineLength, Lines, Run);
    std::vector<std::string> lines;
    DoorResult read = ReadDoorFile("BRIVELLE.CFG", lines, LineLength, Lines, Run);
    kill(node, SIGTERM);
    WaitFor(node);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.LockTimedOut);
    EXPECT_FALSE(changed);
    EXPECT_EQ(DoorResultText(result), "BRIVELLE.CFG: cannot lock: locked by pid " + std::to_string(node));
    EXPECT_EQ(read.LockHolder, node);
    EXPECT_TRUE(read.LockTimedOut);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "old\r\n");
    EXPECT_TRUE(Leftovers().empty());
}

// A writer that renames a new file over the path while we wait for the old
// one's lock: the change is made to the new file, not lost with the old one.
TEST_F(DoorFileTest, AFileRenamedOverThePathWhileWaitingIsTheOneChanged) {
    WriteFileBytes("BRIVELLE.DAT", "old\r\n");
    // The pipe tells the parent that the lock is held; without it Append might get there first and
    // never wait.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t writer = fork();
    if (writer == 0) {
        int fd = open("BRIVELLE.DAT", O_RDWR);
        // Start and length stay zero, which with SEEK_SET locks the whole file however long it
        // grows.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fcntl(fd, F_SETLKW, &lock) != 0) _exit(1);
        if (write(ready[1], "x", 1) != 1) _exit(1);
        usleep(200000);
        // Written under another name and not through BRIVELLE.DAT: closing a second descriptor of
        // that file would drop this process's record lock on it.
        WriteFileBytes("new.tmp", "renamed\r\n");
        rename("new.tmp", "BRIVELLE.DAT");
        usleep(100000);
        _exit(0);
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // The lock granted in the end is on a file that has lost its name. The save has to see that
    // the path now leads elsewhere and turn to that file, or "mine" would vanish with the old one.
    DoorResult result = Append("BRIVELLE.DAT", "mine");
    EXPECT_EQ(WaitFor(writer), 0);
    ASSERT_TRUE(result.Ok) << DoorResultText(result);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "renamed\r\nmine\r\n");
}

// Two savers of this program and a door node, all at once: every change of each is there.
TEST_F(DoorFileTest, RacingWritersLoseNoChangeAndTearNoLine) {
    WriteFileBytes("BRIVELLE.DAT", "");
    constexpr int Count = 60;
    pid_t node = StartNode({"append", "BRIVELLE.DAT", std::to_string(Count), "NODE"}, false);
    auto saver = [](const char* tag) {
        return InChild([tag] {
            for (int i = 1; i <= Count; ++i)
                if (!Append("BRIVELLE.DAT", std::string(tag) + " " + std::to_string(i)).Ok) return 1;
            return 0;
        });
    };
    pid_t second = fork();
    if (second == 0) _exit(saver("B"));
    EXPECT_EQ(saver("A"), 0);
    EXPECT_EQ(WaitFor(second), 0);
    EXPECT_EQ(WaitFor(node), 0);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadDoorFile("BRIVELLE.DAT", lines, LineLength, Lines, {}).Ok);
    std::multiset<std::string> seen(lines.begin(), lines.end());
    ASSERT_EQ(lines.size(), 3u * Count);
    for (int i = 1; i <= Count; ++i) {
        EXPECT_EQ(seen.count("A " + std::to_string(i)), 1u);
        EXPECT_EQ(seen.count("B " + std::to_string(i)), 1u);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) {
                                    return l.size() > 5 && l.substr(0, 5) == "NODE~" &&
                                           l.substr(l.size() - std::to_string(i).size() - 6) ==
                                               "~NODE " + std::to_string(i);
                                }),
                  1);
    }
    EXPECT_TRUE(Leftovers().empty());
}

// A fault at any step of the rewrite, after bytes of the file changed: the old
// content is put back before the failure is told, so a caller that tries
// again never writes twice.
TEST_F(DoorFileTest, AnInjectedFaultKeepsTheOldFileAndLeavesNoJournal) {
    const std::string old = "old line one\r\nold line two\r\n";
    const struct {
        FileStep Step;
        int Error;
        bool Shrink;  // the new content is shorter, so the old tail is cut
    } cases[] = {
        {FileStep::Open, EIO, false},     {FileStep::Write, ENOSPC, false}, {FileStep::Write, EIO, true},
        {FileStep::Truncate, EIO, true},  {FileStep::Sync, EIO, false},     {FileStep::Sync, EIO, true},
        {FileStep::Write, EFBIG, false},  {FileStep::Write, EDQUOT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.Step)) + (c.Shrink ? " shrinking" : " growing"));
        WriteFileBytes("BRIVELLE.CFG", old);
        const ino_t inode = StatOf("BRIVELLE.CFG").st_ino;
        InjectFileFault(c.Step, c.Error);
        DoorResult result = UpdateDoorFile("BRIVELLE.CFG", [&](std::vector<std::string>& lines) {
            if (c.Shrink) lines = {"new"};
            else lines.push_back("a new line, longer than the old ones together");
            return true;
        }, LineLength, Lines, {});
        ClearFileFaults();
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Error, c.Error);
        EXPECT_EQ(result.Note, "");
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), old);
        EXPECT_EQ(StatOf("BRIVELLE.CFG").st_ino, inode);
        EXPECT_TRUE(Leftovers().empty());
    }
}

}  // namespace
