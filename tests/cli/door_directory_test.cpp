// A door directory must look like one: in a directory that holds none of the
// door's files, where a typo or a network mount that has dropped leads, no
// command succeeds quietly. Changes make nothing without --create, reads print
// nothing, and both exit 74; check says so as a finding.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "cli/cli_fixture.h"

namespace {

class DoorDirectoryTest : public CliTest {
public:
    bool Mounted = false;  // the tmpfs of a place, unmounted however the test ends

protected:
    void TearDown() override {
        if (Mounted) umount2("mnt", MNT_DETACH);
        CliTest::TearDown();
    }
};

struct Place {
    const char* Name;
    // Makes the place; false when this machine cannot (a mount needs root).
    std::function<bool(DoorDirectoryTest&)> Make;
    std::vector<std::string> Directory;  // -d and its value
    bool DoorFiles;                      // a door file is there: nothing is refused
    bool Exists = true;
};

// The changes that may make a door file, and the reads.
const std::vector<std::vector<std::string>> Making = {
    {"config", "set", "MS", "1800"}, {"config", "unset", "TS"}, {"automsg", "post", "Hello"}};
const std::vector<std::vector<std::string>> Reading = {
    {"config", "list"}, {"config", "get", "MS"}, {"automsg", "list", "--json"}, {"automsg", "watch", "--once"},
    {"automsg", "delete", "1"}, {"automsg", "kill", "--yes"}};

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

const Place Places[] = {
    {"a fresh directory", [](DoorDirectoryTest&) { return mkdir("node9", 0755) == 0; }, {"-d", "node9"}, false},
    {"the current directory, fresh", [](DoorDirectoryTest&) { return true; }, {}, false},
    {"a directory with only the door's log",
     [](DoorDirectoryTest&) {
         if (mkdir("node9", 0755) != 0) return false;
         WriteFileBytes("node9/brivelle.log", "Door log\r\n");
         return true;
     },
     {"-d", "node9"}, true},
    {"a missing directory", [](DoorDirectoryTest&) { return true; }, {"-d", "node9"}, false, false},
    // A node directory's link to the door's posts, whose directory has lost its mount.
    {"a node linked to a door directory that is empty",
     [](DoorDirectoryTest&) {
         return mkdir("door", 0755) == 0 && mkdir("node9", 0755) == 0 &&
                symlink("../door/BRIVELLE.DAT", "node9/BRIVELLE.DAT") == 0 &&
                symlink("../door/BRIVELLE.CFG", "node9/BRIVELLE.CFG") == 0;
     },
     {"-d", "node9"}, false},
    // The door directory's mount point once its mount has dropped: the empty directory below.
    {"a mount point whose mount has dropped",
     [](DoorDirectoryTest& test) {
         if (mkdir("mnt", 0755) != 0) return false;
         if (mount("door", "mnt", "tmpfs", 0, "size=1m") != 0) return false;
         test.Mounted = true;
         WriteFileBytes("mnt/BRIVELLE.CFG", "MS:600\r\n");
         if (umount2("mnt", 0) != 0) return false;
         test.Mounted = false;
         return true;
     },
     {"-d", "mnt"}, false},
};

TEST_F(DoorDirectoryTest, WhereNoDoorFileIsNothingIsMadeWithoutCreateAndNothingReadQuietly) {
    for (const Place& place : Places) {
        SCOPED_TRACE(place.Name);
        for (const std::string& name : ListDirectory(".")) std::filesystem::remove_all(name);
        if (!place.Make(*this)) {
            // Only the mount needs root; every other place is made anywhere.
            ASSERT_EQ(std::string(place.Name), "a mount point whose mount has dropped") << std::strerror(errno);
            ASSERT_NE(geteuid(), 0u) << "root mounts a tmpfs: " << std::strerror(errno);
            continue;
        }
        const std::vector<std::string> before = ListDirectory("."), inside = ListDirectory(
            place.Directory.empty() ? "." : place.Directory.back());
        for (const std::vector<std::string>& command : Reading) {
            SCOPED_TRACE(command[1]);
            CliOutcome read = RunCli(Joined(place.Directory, command));
            if (place.DoorFiles) {
                EXPECT_LE(read.Status, 1) << read.Err;
                continue;
            }
            EXPECT_EQ(read.Status, 74);
            EXPECT_EQ(read.Out, "");
            EXPECT_NE(read.Err.find(place.Exists ? "bvconfig: no door files in " : "cannot open the door directory"),
                      std::string::npos)
                << read.Err;
        }
        for (const std::vector<std::string>& command : Making) {
            SCOPED_TRACE(command[1]);
            CliOutcome refused = RunCli(Joined(place.Directory, command));
            if (place.DoorFiles) {
                EXPECT_EQ(refused.Status, 0) << refused.Err;
                continue;
            }
            EXPECT_EQ(refused.Status, 74);
            EXPECT_EQ(ListDirectory("."), before) << "nothing made";
            if (!place.Exists) continue;
            EXPECT_EQ(ListDirectory(place.Directory.empty() ? "." : place.Directory.back()), inside) << "nothing made";
            EXPECT_NE(refused.Err.find("give --create to make BRIVELLE."), std::string::npos) << refused.Err;
        }
        if (place.DoorFiles || !place.Exists) continue;
        for (const std::vector<std::string>& command : Making) {
            SCOPED_TRACE(command[1] + " --create");
            CliOutcome made = RunCli(Joined(Joined(place.Directory, command), {"--create"}));
            EXPECT_EQ(made.Status, 0) << made.Err;
        }
        const std::string made_in = place.Directory.empty() ? "." : place.Directory.back();
        EXPECT_EQ(ReadFileBytes(made_in + "/BRIVELLE.CFG"), "MS:1800\r\n");
        EXPECT_EQ(RunCli(Joined(place.Directory, {"config", "get", "MS"})).Out, "1800\n") << "a door directory now";
        EXPECT_EQ(RunCli(Joined(place.Directory, {"automsg", "list"})).Status, 0);
    }
}

// The message names the directory as the user gave it, and the way out.
TEST_F(DoorDirectoryTest, TheRefusalNamesTheDirectoryAndTheWayOut) {
    ASSERT_EQ(mkdir("node9", 0755), 0);
    EXPECT_EQ(RunCli({"-d", "node9", "config", "set", "MS", "1800"}).Err,
              "bvconfig: no door files in node9 (BRIVELLE.CFG, .DAT, .LOG or .MSG); nothing made: give --create to "
              "make BRIVELLE.CFG there, in a new door directory\n");
    EXPECT_EQ(RunCli({"-d", "node9", "config", "list"}).Err,
              "bvconfig: no door files in node9 (BRIVELLE.CFG, .DAT, .LOG or .MSG): not the door directory, or not "
              "mounted?\n");
    CliOutcome usage = RunCli({"-d", "node9", "config", "set", "XX", "1"});
    EXPECT_EQ(usage.Status, 2) << "a usage error is one wherever it is run";
    EXPECT_EQ(RunCli({"-d", "node9", "config", "set", "MS", "1"}).Status, 1) << "and so is a refused value";
    EXPECT_TRUE(ListDirectory("node9").empty());
}

}  // namespace
