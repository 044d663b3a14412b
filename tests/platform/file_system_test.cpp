// What a path is on, from the mount table: the kind of file system and
// whether its locks reach the other machines that mount it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>

#include "platform/file_system.h"
#include "platform/file_system_testing.h"
#include "support/temp_directory.h"

namespace {

TEST(FileSystemTest, AMountLineGivesTheKindAndWhereItsLocksReach) {
    struct Case {
        std::string Line;
        std::string Type, Name, Source, MountPoint;
        LockReach Locks;
        bool Network;
        size_t Needs;
    } const cases[] = {
        {"36 35 98:0 / / rw,noatime master:1 - ext4 /dev/sda1 rw,errors=remount-ro", "ext4", "ext4", "/dev/sda1", "/",
         LockReach::Machine, false, 0},
        {"52 32 0:44 / /srv/door rw,relatime - fuse.glusterfs 10.0.0.5:door rw,user_id=0,allow_other", "fuse.glusterfs",
         "GlusterFS", "10.0.0.5:door", "/srv/door", LockReach::Server, true, 2},
        {"60 32 0:50 / /mnt/bbs rw shared:7 - nfs4 filer:/bbs rw,vers=4.2,hard,local_lock=none", "nfs4", "NFS",
         "filer:/bbs", "/mnt/bbs", LockReach::Server, true, 1},
        {"61 32 0:51 / /mnt/bbs rw - nfs filer:/bbs rw,vers=3,nolock,local_lock=all", "nfs", "NFS", "filer:/bbs",
         "/mnt/bbs", LockReach::Client, true, 0},
        {"62 32 0:52 / /mnt/ssh rw - fuse.sshfs door@board:/bbs rw,user_id=1000", "fuse.sshfs", "sshfs", "door@board:/bbs",
         "/mnt/ssh", LockReach::Client, true, 0},
        {"63 32 0:53 / /mnt/smb rw - cifs //board/bbs rw,nobrl", "cifs", "SMB", "//board/bbs", "/mnt/smb",
         LockReach::Client, true, 0},
        {"64 32 0:54 / /home/door/box rw - fuse.someonesfs box rw", "fuse.someonesfs", "someonesfs", "box",
         "/home/door/box", LockReach::Unknown, false, 0},
        {"65 32 8:17 / /mnt/usb rw - fuseblk /dev/sdb1 rw", "fuseblk", "fuseblk", "/dev/sdb1", "/mnt/usb",
         LockReach::Machine, false, 0},
        // Spaces and backslashes of a path are written as octal escapes.
        {"66 32 0:55 / /mnt/door\\040files rw - fuse.sshfs a\\134b rw", "fuse.sshfs", "sshfs", "a\\b",
         "/mnt/door files", LockReach::Client, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        MountEntry entry;
        ASSERT_TRUE(ParseMountLine(c.Line, entry));
        FileSystem fs = ClassifyMount(entry);
        EXPECT_EQ(fs.Type, c.Type);
        EXPECT_EQ(fs.Name, c.Name);
        EXPECT_EQ(fs.Source, c.Source);
        EXPECT_EQ(fs.MountPoint, c.MountPoint);
        EXPECT_EQ(fs.Locks, c.Locks);
        EXPECT_EQ(fs.Network, c.Network);
        EXPECT_EQ(fs.Needs.size(), c.Needs);
    }
    MountEntry entry;
    for (const char* torn : {"", "36 35 98:0 / / rw", "36 35 98:0 / / rw - ext4", "36 35 x / / rw - ext4 /dev/a rw",
                             "36 35 98 / / rw - ext4 /dev/a rw", "36 35 98: / / rw - ext4 /dev/a rw",
                             "36 35 :1 / / rw - ext4 /dev/a rw"})
        EXPECT_FALSE(ParseMountLine(torn, entry)) << torn;
    // The device, by which the mount of a path is found; blanks of any kind part the fields.
    ASSERT_TRUE(ParseMountLine("36  35\t259:3 / /srv rw - ext4 /dev/nvme0n1p3 rw\n", entry));
    EXPECT_EQ(entry.Major, 259u);
    EXPECT_EQ(entry.Minor, 3u);
    EXPECT_EQ(entry.MountPoint, "/srv");
    EXPECT_EQ(entry.Options, "rw");
}

TEST(FileSystemTest, APathIsOnTheMountOfItsDeviceElseOnTheDeepestOneHoldingIt) {
    ScratchDirectory scratch = EnterScratchDirectory();
    struct stat here {};
    ASSERT_EQ(stat(".", &here), 0);
    char real[4096];
    ASSERT_NE(realpath(".", real), nullptr);
    const std::string device = std::to_string(major(here.st_dev)) + ":" + std::to_string(minor(here.st_dev));
    const std::string table = std::string(real) + "/mountinfo";
    {
        std::ofstream out(table);
        out << "1 0 " << device << " / / rw - ext4 /dev/root rw\n"
            << "2 1 0:99 / " << real << " rw - fuse.glusterfs other:vol rw\n"  // another device at the same place
            << "3 1 " << device << " / /nowhere rw - xfs /dev/other rw\n"     // the device, but not holding the path
            << "4 1 " << device << " / " << real << " rw - fuse.sshfs door@board:/bbs rw\n";
    }
    SetMountTableForTests(table);
    FileSystem fs;
    EXPECT_EQ(DescribeFileSystem(".", fs), 0);
    EXPECT_EQ(fs.Name, "sshfs");
    EXPECT_EQ(fs.MountPoint, real);
    {
        std::ofstream out(table);
        out << "1 0 250:1 / / rw - ext4 /dev/root rw\n2 1 250:2 / " << real << " rw - btrfs /dev/sub rw\n";
    }
    EXPECT_EQ(DescribeFileSystem(".", fs), 0);
    EXPECT_EQ(fs.Type, "btrfs") << "a subvolume's own device is in no line: the deepest mount holding it";
    EXPECT_EQ(DescribeFileSystem("no such dir", fs), ENOENT);
    SetMountTableForTests("");
    LeaveScratchDirectory(scratch);
}

}  // namespace
