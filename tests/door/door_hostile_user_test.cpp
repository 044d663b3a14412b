// The door's own user as an attacker of root's runs: a user this test makes
// (and removes) plants hard links to root's files, links the door directory to
// one of root's, and swaps a directory of the door file's path while root
// posts. Each attempt is refused with a message, and nothing outside the door
// directory is made or changed. Root only: that is whom the attack aims at.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "door/door_directory.h"
#include "door/door_file.h"
#include "door/door_fixture.h"
#include "support/door_node_process.h"

namespace {

constexpr size_t LineLength = 1024;
constexpr size_t Lines = 1000;

int Shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// The user of the door's nodes, made for the test and removed after it.
struct DoorUser {
    std::string Name;
    uid_t Uid = 0;
    gid_t Gid = 0;
};

bool MakeDoorUser(DoorUser& user) {
    user.Name = "bvdoor" + std::to_string(getpid());
    // Another test process may hold the user database's lock a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        int status = Shell("useradd -M -U -d /nonexistent -s /usr/sbin/nologin " + user.Name + " 2>/dev/null");
        if (status == 0) break;
        if (status != 10 && status != 1) return false;
        usleep(100000);
    }
    struct passwd* entry = getpwnam(user.Name.c_str());
    if (!entry) return false;
    user.Uid = entry->pw_uid;
    user.Gid = entry->pw_gid;
    return true;
}

void RemoveDoorUser(const DoorUser& user) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Shell("userdel " + user.Name + " 2>/dev/null") != 10) return;
        usleep(100000);
    }
}

// Runs `body` as the door user in a child process; its exit status.
int AsDoorUser(const DoorUser& user, const std::function<int()>& body) {
    return InChild([&] {
        if (setgroups(0, nullptr) != 0 || setgid(user.Gid) != 0 || setuid(user.Uid) != 0) return 99;
        return body();
    });
}

// fs.protected_hardlinks off for the rows that need the door user's hard
// links to root's files (older systems, some containers), put back after.
struct HardLinksUnprotected {
    HardLinksUnprotected() {
        std::ifstream in(Path);
        in >> Previous;
        Set("0");
    }
    ~HardLinksUnprotected() {
        if (!Previous.empty()) Set(Previous);
    }
    bool Set(const std::string& value) {
        std::ofstream out(Path);
        out << value << "\n";
        out.close();
        return static_cast<bool>(out);
    }
    bool Off() const {
        std::ifstream in(Path);
        std::string now;
        in >> now;
        return now == "0";
    }
    static constexpr const char* Path = "/proc/sys/fs/protected_hardlinks";
    std::string Previous;
};

// Every change in root's directory while it lives.
struct DirectoryWatch {
    explicit DirectoryWatch(const std::string& directory) : Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(Fd, directory.c_str(),
                          IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE);
    }
    ~DirectoryWatch() { close(Fd); }
    // The names of what happened there so far.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[8192];
        ssize_t n;
        while ((n = read(Fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                names.push_back(event->len ? event->name : "(the directory)");
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }
    int Fd;
};

const std::string RootPasswd = "root:x:0:0:root:/root:/bin/bash\n";
const std::string RootGroup = "root:x:0:\n";
const std::string RootConfig = "AC:10\r\n";

class HostileDoorUserTest : public DoorFixture {
protected:
    void SetUp() override {
        DoorFixture::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "the attack is on root's runs: needs root";
        ASSERT_TRUE(MakeDoorUser(User)) << "cannot make a user for the door";
        Made = true;
        Here = std::filesystem::current_path().string();
        chmod(".", 0755);
        // Root's directory, with copies standing for /etc/passwd, /etc/group and a door file of root's.
        ASSERT_EQ(mkdir("root", 0755), 0);
        WriteFileBytes("root/passwd", RootPasswd);
        WriteFileBytes("root/group", RootGroup);
        WriteFileBytes("root/BRIVELLE.CFG", RootConfig);
        // The door directory, the door user's.
        ASSERT_EQ(mkdir("door", 0755), 0);
        ASSERT_EQ(chown("door", User.Uid, User.Gid), 0);
    }
    void TearDown() override {
        if (chdir(Here.c_str()) != 0) ADD_FAILURE() << "cannot return to " << Here;
        if (Made) RemoveDoorUser(User);
        DoorFixture::TearDown();
    }
    void ExpectRootsFilesUnchanged() {
        EXPECT_EQ(ReadFileBytes(Here + "/root/passwd"), RootPasswd);
        EXPECT_EQ(ReadFileBytes(Here + "/root/group"), RootGroup);
        EXPECT_EQ(ReadFileBytes(Here + "/root/BRIVELLE.CFG"), RootConfig);
        EXPECT_FALSE(FileExists(Here + "/root/BRIVELLE.DAT"));
    }
    std::string UserText() const { return User.Name + " (uid " + std::to_string(User.Uid) + ")"; }
    DoorUser User;
    bool Made = false;
    std::string Here;
};

DoorResult Post(const std::string& name) {
    return UpdateDoorFile(name, [](std::vector<std::string>& lines) {
        lines.push_back("Sysop~12-01-2026~root's post");
        return true;
    }, LineLength, Lines, {});
}

DoorResult SetTimeLimit() {
    return UpdateDoorFile("BRIVELLE.CFG", [](std::vector<std::string>& lines) {
        lines.push_back("MS:600");
        return true;
    }, LineLength, Lines, {});
}

TEST_F(HostileDoorUserTest, HardLinksToRootsFilesAreRefused) {
    HardLinksUnprotected unprotected;
    ASSERT_TRUE(unprotected.Off()) << "cannot set fs.protected_hardlinks to 0";
    const struct {
        const char* Why;
        const char* Linked;  // root's file, linked by the door user
        const char* Name;    // as the door file
        DoorResult (*Change)();
    } rows[] = {
        {"root's passwd as BRIVELLE.DAT, posted to", "root/passwd", "BRIVELLE.DAT", [] { return Post("BRIVELLE.DAT"); }},
        {"root's group as BRIVELLE.CFG, set", "root/group", "BRIVELLE.CFG", SetTimeLimit},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        const std::string planted = std::string("door/") + row.Name;
        ASSERT_EQ(AsDoorUser(User, [&] { return link(row.Linked, planted.c_str()) == 0 ? 0 : errno; }), 0);
        ASSERT_EQ(chdir("door"), 0);
        DoorResult changed = row.Change();
        std::vector<std::string> lines;
        DoorResult read = ReadDoorFile(row.Name, lines, LineLength, Lines, {});
        ASSERT_EQ(chdir(Here.c_str()), 0);
        const std::string refusal = std::string(row.Name) + " is a file owned by root (uid 0) with 2 hard links, in a "
                                                            "directory " + UserText() + " may write; not followed";
        EXPECT_FALSE(changed.Ok);
        EXPECT_EQ(DoorResultText(changed), refusal);
        EXPECT_EQ(DoorResultText(read), refusal);
        EXPECT_TRUE(lines.empty());
        ExpectRootsFilesUnchanged();
        EXPECT_EQ(EntriesHolding(".bvconfig").size(), 0u);
        unlink(planted.c_str());
    }
}

// Hard links that only those who may write the file could make keep working:
// the door user's own, and the sysop's between directories only root writes.
TEST_F(HostileDoorUserTest, HardLinksOfThoseWhoMayWriteTheFileKeepWorking) {
    ASSERT_EQ(AsDoorUser(User, [] {
                  int fd = open("door/BRIVELLE.DAT", O_WRONLY | O_CREAT | O_EXCL, 0644);
                  if (fd < 0 || write(fd, "Node~12-01-2026~hi\r\n", 20) != 20) return 1;
                  close(fd);
                  return link("door/BRIVELLE.DAT", "door/node2.dat") == 0 ? 0 : 2;
              }),
              0);
    ASSERT_EQ(mkdir("shared", 0755), 0);
    WriteFileBytes("shared/BRIVELLE.DAT", "Node~12-01-2026~hi\r\n");
    ASSERT_EQ(link("shared/BRIVELLE.DAT", "root/node2.dat"), 0);
    for (const char* directory : {"door", "shared"}) {
        SCOPED_TRACE(directory);
        ASSERT_EQ(chdir(directory), 0);
        DoorResult posted = Post("BRIVELLE.DAT");
        ASSERT_EQ(chdir(Here.c_str()), 0);
        EXPECT_TRUE(posted.Ok) << DoorResultText(posted);
        EXPECT_EQ(ReadFileBytes(std::string(directory) + "/BRIVELLE.DAT"),
                  "Node~12-01-2026~hi\r\nSysop~12-01-2026~root's post\r\n");
    }
    EXPECT_EQ(ReadFileBytes("door/node2.dat"), ReadFileBytes("door/BRIVELLE.DAT"));
    EXPECT_EQ(ReadFileBytes("root/node2.dat"), ReadFileBytes("shared/BRIVELLE.DAT"));
}

// -d naming the door user's link to root's directory, and a console started
// in root's directory by way of that link: refused before any file is looked at.
TEST_F(HostileDoorUserTest, TheDoorDirectoryAsTheDoorUsersLinkIsRefused) {
    ASSERT_EQ(AsDoorUser(User, [] { return symlink("../root", "door/board") == 0 ? 0 : errno; }), 0);
    const std::string refusal = "door/board is a link owned by " + UserText() + " to a directory owned by root; not followed";
    DoorResult entered = EnterDoorDirectory("door/board");
    EXPECT_EQ(DoorResultText(entered), refusal);
    EXPECT_EQ(std::filesystem::current_path().string(), Here);
    DoorResult deeper = EnterDoorDirectory(Here + "/door/board/.");
    EXPECT_FALSE(deeper.Ok);
    EXPECT_EQ(std::filesystem::current_path().string(), Here);

    // The shell came to root's directory through the link.
    ASSERT_EQ(chdir("root"), 0);
    const std::string by_link = Here + "/door/board";
    setenv("PWD", by_link.c_str(), 1);
    DoorResult started = EnterDoorDirectory("");
    unsetenv("PWD");
    EXPECT_EQ(DoorResultText(started), by_link + " is a link owned by " + UserText() +
                                           " to a directory owned by root; not followed");
    ASSERT_EQ(chdir(Here.c_str()), 0);
    ExpectRootsFilesUnchanged();

    // The sysop's own link to the same directory is followed.
    ASSERT_EQ(symlink("../root", "door/sysop"), 0);
    EXPECT_TRUE(EnterDoorDirectory("door/sysop").Ok);
    EXPECT_EQ(std::filesystem::current_path().string(), Here + "/root");
}

// The door file is the door user's link to sub/BRIVELLE.DAT, and the door user
// swaps sub between a real directory and a link to root's directory while root
// posts: every post lands in the real directory or is refused, and nothing is
// made or changed in root's directory (inotify sees every entry made there).
TEST_F(HostileDoorUserTest, ASwappedDirectorySteersNothing) {
    ASSERT_EQ(AsDoorUser(User, [] {
                  if (mkdir("door/sub", 0755) != 0) return 1;
                  int fd = open("door/sub/BRIVELLE.DAT", O_WRONLY | O_CREAT | O_EXCL, 0666);
                  if (fd < 0) return 2;
                  close(fd);
                  if (symlink("../root", "door/alt") != 0) return 3;
                  return symlink("sub/BRIVELLE.DAT", "door/BRIVELLE.DAT") == 0 ? 0 : 4;
              }),
              0);
    WriteFileBytes("root/BRIVELLE.DAT", "Root~12-01-2026~root's own\r\n");
    DirectoryWatch watch(Here + "/root");
    pid_t swapper = fork();
    if (swapper == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(User.Gid) != 0 || setuid(User.Uid) != 0) _exit(99);
        for (;;) renameat2(AT_FDCWD, "door/sub", AT_FDCWD, "door/alt", RENAME_EXCHANGE);
    }
    struct Stop {
        pid_t Pid;
        ~Stop() {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    } stop{swapper};
    ASSERT_EQ(chdir("door"), 0);
    int posted = 0, refused = 0;
    for (int i = 0; i < 300; ++i) {
        DoorResult result = Post("BRIVELLE.DAT");
        if (result.Ok) {
            ++posted;
        } else {
            ++refused;
            EXPECT_EQ(result.Operation, "follow") << DoorResultText(result) << " " << result.Error;
        }
    }
    ASSERT_EQ(chdir(Here.c_str()), 0);
    kill(swapper, SIGKILL);
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes("root/BRIVELLE.DAT"), "Root~12-01-2026~root's own\r\n");
    // Both names lead to the real directory now or the next moment: it holds every post made.
    const std::string real = std::filesystem::is_symlink("door/sub") ? "door/alt" : "door/sub";
    std::string posts = ReadFileBytes(real + "/BRIVELLE.DAT");
    EXPECT_EQ(std::count(posts.begin(), posts.end(), '\n'), posted) << refused << " refused";
    EXPECT_GT(posted, 0);
    for (const auto& entry : std::filesystem::directory_iterator(real))
        EXPECT_EQ(entry.path().filename().string().find(".bvconfig"), std::string::npos) << entry.path();
}

}  // namespace
