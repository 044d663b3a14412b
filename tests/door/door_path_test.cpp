// The walk of a door file's path, one name at a time: where it ends (the
// directory opened, the file's name in it), the links it passed with their
// owners, and the paths it refuses.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "door/door_fixture.h"
#include "door/door_path.h"

namespace {

using DoorPathTest = DoorFixture;

// The inode of what `path` opened as its directory, against the one of `expected`.
bool DirectoryIs(const DoorPath& path, const std::string& expected) {
    struct stat opened {}, named {};
    return fstat(path.Directory.Get(), &opened) == 0 && stat(expected.c_str(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

TEST_F(DoorPathTest, TheWalkEndsInTheDirectoryThatHoldsTheFile) {
    const std::string here = std::filesystem::current_path().string();
    ASSERT_EQ(mkdir("shared", 0755), 0);
    ASSERT_EQ(mkdir("nodes", 0755), 0);
    ASSERT_EQ(mkdir("nodes/3", 0755), 0);
    WriteFileBytes("shared/BRIVELLE.DAT", "");
    ASSERT_EQ(symlink("../../shared/BRIVELLE.DAT", "nodes/3/BRIVELLE.DAT"), 0);
    ASSERT_EQ(symlink("nodes", "linked"), 0);
    ASSERT_EQ(symlink((here + "/shared").c_str(), "absolute"), 0);
    const struct {
        const char* Named;
        const char* Directory;  // where the walk ends
        const char* Base;
        std::vector<std::string> Links;
    } cases[] = {
        {"BRIVELLE.DAT", ".", "BRIVELLE.DAT", {}},
        {"shared/BRIVELLE.DAT", "shared", "BRIVELLE.DAT", {}},
        {"./shared//BRIVELLE.DAT", "shared", "BRIVELLE.DAT", {}},
        {"nodes/../shared/BRIVELLE.DAT", "shared", "BRIVELLE.DAT", {}},
        {"nodes/3/BRIVELLE.DAT", "shared", "BRIVELLE.DAT", {"nodes/3/BRIVELLE.DAT"}},
        {"linked/3/BRIVELLE.DAT", "shared", "BRIVELLE.DAT", {"linked", "nodes/3/BRIVELLE.DAT"}},  // where the walk found it
        {"absolute/BRIVELLE.DAT", "shared", "BRIVELLE.DAT", {"absolute"}},
        {"nodes/3/BRIVELLE.CFG", "nodes/3", "BRIVELLE.CFG", {}},  // yet to be made
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Named);
        DoorPath path;
        ASSERT_TRUE(OpenDoorPath(c.Named, path)) << std::strerror(errno);
        EXPECT_TRUE(DirectoryIs(path, c.Directory));
        EXPECT_EQ(path.Base, c.Base);
        std::vector<std::string> links;
        for (const DoorLink& link : path.Links) {
            links.push_back(link.Path);
            EXPECT_EQ(link.Owner, geteuid());
        }
        EXPECT_EQ(links, c.Links);
    }
}

TEST_F(DoorPathTest, APathThatLeadsNowhereIsRefusedWithItsReason) {
    ASSERT_EQ(symlink("loop.b", "loop.a"), 0);
    ASSERT_EQ(symlink("loop.a", "loop.b"), 0);
    WriteFileBytes("plain", "");
    const struct {
        const char* Named;
        int Error;
    } cases[] = {
        {"loop.a", ELOOP}, {"missing/BRIVELLE.DAT", ENOENT}, {"plain/BRIVELLE.DAT", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Named);
        DoorPath path;
        errno = 0;
        EXPECT_FALSE(OpenDoorPath(c.Named, path));
        EXPECT_EQ(errno, c.Error) << std::strerror(errno);
    }
}

}  // namespace
