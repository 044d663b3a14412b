// What a path is on, from the mount table: the kind of file system and
// whether its locks reach the other machines that mount it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>

#include "platform/file_system.h"
#include "support/temp_directory.h"

namespace {

// Each row goes through ParseMountLine and then ClassifyMount. The NFS rows show that options
// decide as well as the type: local_lock=all and local_lock=posix keep the locks on the client and
// count as a fault, while local_lock=flock still reaches the server. sshfs is client-only with no
// fault at all, so reach and faults have to be checked separately.
TEST(FileSystemTest, AMountLineGivesTheKindAndWhereItsLocksReach) {
    struct Case {
        std::string Line;
        std::string Type, Name, Source, MountPoint;
        LockReach Locks;
        bool Network;
        // Only the number of faults is compared here; their wording is checked in the tests below.
        size_t Faults;
    } const cases[] = {
        {"36 35 98:0 / / rw,noatime master:1 - ext4 /dev/sda1 rw,errors=remount-ro", "ext4", "ext4", "/dev/sda1", "/",
         LockReach::Machine, false, 0},
        {"52 32 0:44 / /srv/door rw,relatime - fuse.glusterfs 10.0.0.5:door rw,user_id=0,allow_other", "fuse.glusterfs",
         "GlusterFS", "10.0.0.5:door", "/srv/door", LockReach::Server, true, 0},
        {"60 32 0:50 / /mnt/bbs rw shared:7 - nfs4 filer:/bbs rw,vers=4.2,hard,local_lock=none", "nfs4", "NFS",
         "filer:/bbs", "/mnt/bbs", LockReach::Server, true, 0},
        {"61 32 0:51 / /mnt/bbs rw - nfs filer:/bbs rw,vers=3,nolock,local_lock=all", "nfs", "NFS", "filer:/bbs",
         "/mnt/bbs", LockReach::Client, true, 1},
        {"61 32 0:51 / /mnt/bbs rw - nfs4 filer:/bbs rw,vers=4.1,local_lock=posix", "nfs4", "NFS", "filer:/bbs",
         "/mnt/bbs", LockReach::Client, true, 1},
        {"61 32 0:51 / /mnt/bbs rw - nfs4 filer:/bbs rw,vers=4.1,local_lock=flock", "nfs4", "NFS", "filer:/bbs",
         "/mnt/bbs", LockReach::Server, true, 0},
        {"62 32 0:52 / /mnt/ssh rw - fuse.sshfs door@board:/bbs rw,user_id=1000", "fuse.sshfs", "sshfs", "door@board:/bbs",
         "/mnt/ssh", LockReach::Client, true, 0},
        {"63 32 0:53 / /mnt/smb rw - cifs //board/bbs rw,nobrl", "cifs", "SMB", "//board/bbs", "/mnt/smb",
         LockReach::Client, true, 1},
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
        // Fatal on failure, since everything after it reads the entry.
        ASSERT_TRUE(ParseMountLine(c.Line, entry));
        FileSystem fs = ClassifyMount(entry);
        EXPECT_EQ(fs.Type, c.Type);
        EXPECT_EQ(fs.Name, c.Name);
        EXPECT_EQ(fs.Source, c.Source);
        EXPECT_EQ(fs.MountPoint, c.MountPoint);
        EXPECT_EQ(fs.Locks, c.Locks);
        EXPECT_EQ(fs.Network, c.Network);
        EXPECT_EQ(fs.Faults.size(), c.Faults);
        // In this table only client-side locks lose updates. An unknown reach, as for
        // fuse.someonesfs, does not count as losing them.
        EXPECT_EQ(LosesUpdates(fs), c.Locks == LockReach::Client);
    }
    MountEntry entry;
    // Each of these lacks something the parser needs: everything, the part after the dash, the
    // options after the source, or a number on either side of the colon in the device. "98:" has a
    // major number but no minor, and must be refused rather than read as minor 0.
    for (const char* torn : {"", "36 35 98:0 / / rw", "36 35 98:0 / / rw - ext4", "36 35 x / / rw - ext4 /dev/a rw",
                             "36 35 98 / / rw - ext4 /dev/a rw", "36 35 98: / / rw - ext4 /dev/a rw",
                             "36 35 :1 / / rw - ext4 /dev/a rw"})
        EXPECT_FALSE(ParseMountLine(torn, entry)) << torn;
    // The device, by which the mount of a path is found; blanks of any kind part the fields.
    ASSERT_TRUE(ParseMountLine("36  35\t259:3 / /srv rw - ext4 /dev/nvme0n1p3 rw\n", entry));
    EXPECT_EQ(entry.Major, 259u);
    EXPECT_EQ(entry.Minor, 3u);
    EXPECT_EQ(entry.MountPoint, "/srv");
    // The line ends in a newline, which must not become part of the last field.
    EXPECT_EQ(entry.Options, "rw");
}

// NFS's lock options stand in the mount table: said as they are, with the fix
// that applies where they keep the locks here.
TEST(FileSystemTest, NfsSaysWhatTheMountTableShowsAndTheFixThatApplies) {
    // An empty Setting marks a row where no fault is expected and Note must be the only note.
    // Otherwise Setting and Fix describe the single fault and Note is unused.
    struct Case {
        std::string Options, Setting, Fix, Note;
    } const cases[] = {
        {"rw,vers=3,nolock", "nolock", "remount without nolock", ""},
        {"rw,vers=4.2,local_lock=all", "local_lock=all", "remount with local_lock=none (or local_lock=flock)", ""},
        {"rw,vers=4.2,local_lock=none", "", "",
         "the mount table shows vers=4.2,local_lock=none: the locks bvconfig and the door take go to the server"},
        {"rw,vers=4.2,local_lock=flock", "", "",
         "the mount table shows vers=4.2,local_lock=flock: the locks bvconfig and the door take go to the server"},
        {"rw", "", "", "the mount table shows no lock option: the locks bvconfig and the door take go to the server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options);
        MountEntry entry;
        // The type stays nfs4 in every row, even beside vers=3, so the differences in the results
        // come from the options alone.
        ASSERT_TRUE(ParseMountLine("60 32 0:50 / /mnt/bbs rw - nfs4 filer:/bbs " + c.Options, entry));
        FileSystem fs = ClassifyMount(entry);
        if (c.Setting.empty()) {
            EXPECT_TRUE(fs.Faults.empty());
            // Comparing the whole vector also fails on an extra note.
            EXPECT_EQ(fs.Notes, std::vector<std::string>{c.Note});
        } else {
            ASSERT_EQ(fs.Faults.size(), 1u);
            EXPECT_EQ(fs.Faults[0].Setting, c.Setting);
            EXPECT_EQ(fs.Faults[0].Fix, c.Fix);
            // A fault takes the place of the reassuring note; the two never appear together in
            // these rows.
            EXPECT_TRUE(fs.Notes.empty());
        }
    }
}

// Reduces faults to their settings, so that one comparison covers number, order and wording. The
// fixes are left out and checked separately.
std::vector<std::string> Settings(const std::vector<SharingFault>& faults) {
    std::vector<std::string> settings;
    for (const SharingFault& fault : faults) settings.push_back(fault.Setting);
    return settings;
}

// What a GlusterFS client was started with and the layers of its graph: each
// setting that lost changes in the two-machine test is a fault.
TEST(FileSystemTest, AGlusterClientsCachesThatLoseChangesAreEachAFault) {
    // A graph whose layers cause no fault by themselves, write-behind included, so faults found
    // with it come from the command line.
    const std::vector<std::string> plain = {"debug/io-stats", "performance/io-threads", "performance/write-behind",
                                            "features/utime", "cluster/distribute", "protocol/client", "meta"};
    std::vector<std::string> cached = plain;
    // Three layers are added but only two faults are expected from them: md-cache is reported as
    // performance.stat-prefetch and quick-read under its own name, while open-behind adds none.
    cached.insert(cached.end(), {"performance/md-cache", "performance/quick-read", "performance/open-behind"});
    // Sets no timeouts and no cache mode, so used alone it shows the faults of the defaults. The
    // rows append their options to it.
    const std::string base = "/usr/sbin/glusterfs --process-name fuse --volfile-server=board --volfile-id=/door ";
    const std::string mounted = base + "--entry-timeout=0 --attribute-timeout=0 --direct-io-mode=enable /bbs/door";
    struct Case {
        std::string CommandLine;
        // Points at plain or cached above, which outlive the table.
        const std::vector<std::string>* Layers;
        std::vector<std::string> Settings;
    } const cases[] = {
        {mounted, &plain, {}},
        {base + "--entry-timeout=0 --attribute-timeout=0 --fopen-keep-cache=off /bbs/door", &plain, {}},
        {base + "--entry-timeout 0 --attribute-timeout=0.0 --fopen-keep-cache=false /bbs/door", &plain, {}},
        {base + "/bbs/door", &plain,
         {"entry-timeout=1 (the default)", "attribute-timeout=1 (the default)",
          "fopen-keep-cache (on by default where the kernel allows it)"}},
        {mounted, &cached, {"performance.stat-prefetch on", "performance.quick-read on"}},
        {base + "--entry-timeout=0 --attribute-timeout=2 --negative-timeout=5 --fopen-keep-cache /bbs/door", &plain,
         {"attribute-timeout=2", "negative-timeout=5", "fopen-keep-cache=true"}},
        // Debian's mount helper passes fopen-keep-cache=off on as this, which glusterfs refuses.
        {base + "--entry-timeout=0 --attribute-timeout=0 --fopen-keep-cache==off /bbs/door", &plain,
         {"fopen-keep-cache==off"}},
        {base + "--entry-timeout=0 --attribute-timeout=0 --direct-io-mode=auto /bbs/door", &plain,
         {"fopen-keep-cache (on by default where the kernel allows it)"}},
        {base + "--entry-timeout=0 --attribute-timeout=0 --entry-timeout=1 --direct-io-mode=on /bbs/door", &plain,
         {"entry-timeout=1"}},
    };
    // The rows also pin how options are read. A value may follow "=" or a blank, and 0.0 counts as
    // zero. A bare --fopen-keep-cache means true. When an option is repeated the last one wins, so
    // entry-timeout=0 followed by entry-timeout=1 is a fault. direct-io-mode=enable or on makes up
    // for a missing fopen-keep-cache=off, but auto does not. negative-timeout is a fault only when
    // it is given a value such as 5, not when it is absent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.CommandLine);
        std::vector<SharingFault> faults = GlusterFaults(c.CommandLine, *c.Layers, "door");
        EXPECT_EQ(Settings(faults), c.Settings);
        // Every reported setting must come with advice; the exact text is checked for two of them
        // below.
        for (const SharingFault& fault : faults) EXPECT_FALSE(fault.Fix.empty());
    }
    // The third argument is the volume name, which has to turn up in the suggested command.
    std::vector<SharingFault> faults = GlusterFaults(mounted, cached, "door");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].Fix, "gluster volume set door performance.stat-prefetch off");
    // Relies on the order of the faults: with no options given, the entry timeout comes first.
    EXPECT_EQ(GlusterFaults(base, plain, "door")[0].Fix, "mount with entry-timeout=0");
}

// The value is a quoted string with escapes, so \" inside it must come back as a plain quote and
// must not end the text. The torn inputs lack the key, the value or the closing quote, and each
// has to be refused instead of giving a partial command line.
TEST(FileSystemTest, TheCommandLineIsTakenFromTheClientsMetaFile) {
    std::string line;
    EXPECT_TRUE(GlusterCommandLine("{ \n  \"Cmdlinestr\": \"glusterfs --volfile-id=door \\\"x\\\" /a\"\n}", line));
    EXPECT_EQ(line, "glusterfs --volfile-id=door \"x\" /a");
    for (const char* torn : {"", "{}", "{ \"Cmdlinestr\": ", "{ \"Cmdlinestr\": \"glusterfs"})
        EXPECT_FALSE(GlusterCommandLine(torn, line)) << torn;
}

// TearDown runs even when a fatal assertion ends the test body early, so the scratch directory is
// left in that case too.
class GlusterMetaTest : public ::testing::Test {
protected:
    void SetUp() override { Scratch = EnterScratchDirectory(); }
    void TearDown() override { LeaveScratchDirectory(Scratch); }
    ScratchDirectory Scratch;
};

// A mount of GlusterFS is judged by its own .meta; one without is not known,
// and so not refused.
TEST_F(GlusterMetaTest, AGlusterMountIsJudgedByItsMetaDirectory) {
    // realpath may write up to PATH_MAX bytes, which is 4096 on Linux.
    char real[4096];
    ASSERT_NE(realpath(".", real), nullptr);
    // The invented mount line must carry the directory's real device number, because that is how a
    // path is matched to its mount.
    struct stat here {};
    ASSERT_EQ(stat(".", &here), 0);
    {
        // The inner block closes the stream, so the line is on disk before the table is read.
        std::ofstream out("mountinfo");
        out << "1 0 " << major(here.st_dev) << ":" << minor(here.st_dev) << " / " << real
            << " rw - fuse.glusterfs board:/door rw,user_id=0\n";
    }
    const std::string table = std::string(real) + "/mountinfo";
    FileSystem fs;
    // First pass, with no .meta yet: the result is a single note and no fault, and the mount does
    // not count as losing updates.
    ASSERT_EQ(DescribeFileSystem(".", fs, table), 0);
    EXPECT_TRUE(fs.Faults.empty());
    EXPECT_FALSE(LosesUpdates(fs));
    ASSERT_EQ(fs.Notes.size(), 1u);
    EXPECT_NE(fs.Notes[0].find("whether its caches lose other machines' changes is not known"), std::string::npos);

    // mkdir makes one level at a time, so the parents come first.
    ASSERT_EQ(mkdir(".meta", 0755), 0);
    ASSERT_EQ(mkdir(".meta/graphs", 0755), 0);
    ASSERT_EQ(mkdir(".meta/graphs/active", 0755), 0);
    for (const char* layer : {"door-md-cache", "door-client-0"}) {
        ASSERT_EQ(mkdir((std::string(".meta/graphs/active/") + layer).c_str(), 0755), 0);
    }
    // The temporary stream is destroyed at the end of the statement, which writes the file out.
    std::ofstream(".meta/graphs/active/door-md-cache/type") << "performance/md-cache\n";
    std::ofstream(".meta/graphs/active/door-client-0/type") << "protocol/client\n";
    // attribute-timeout is 0 and direct I/O is on, so the only fault left in the command line is
    // the entry timeout that was not given. The md-cache layer adds the second.
    std::ofstream(".meta/cmdline") << "{ \n  \"Cmdlinestr\": \"glusterfs --volfile-server=board --volfile-id=/door "
                                      "--attribute-timeout=0 --direct-io-mode=enable " << real << "\"\n}";
    // The same fs is filled again, so the result of the first pass must not linger in it.
    ASSERT_EQ(DescribeFileSystem(".", fs, table), 0);
    EXPECT_EQ(Settings(fs.Faults),
              (std::vector<std::string>{"entry-timeout=1 (the default)", "performance.stat-prefetch on"}));
    // The source board:/door has to yield the volume name door, without host or slash.
    EXPECT_EQ(fs.Faults[1].Fix, "gluster volume set door performance.stat-prefetch off") << "the volume of the source";
    EXPECT_TRUE(LosesUpdates(fs));
}

TEST(FileSystemTest, APathIsOnTheMountOfItsDeviceElseOnTheDeepestOneHoldingIt) {
    ScratchDirectory scratch = EnterScratchDirectory();
    struct stat here {};
    ASSERT_EQ(stat(".", &here), 0);
    char real[4096];
    ASSERT_NE(realpath(".", real), nullptr);
    // Written as major:minor, the form of the third field of a mount line.
    const std::string device = std::to_string(major(here.st_dev)) + ":" + std::to_string(minor(here.st_dev));
    const std::string table = std::string(real) + "/mountinfo";
    {
        std::ofstream out(table);
        out << "1 0 " << device << " / / rw - ext4 /dev/root rw\n"
            << "2 1 0:99 / " << real << " rw - fuse.glusterfs other:vol rw\n"  // another device at the same place
            << "3 1 " << device << " / /nowhere rw - xfs /dev/other rw\n"     // the device, but not holding the path
            << "4 1 " << device << " / " << real << " rw - fuse.sshfs door@board:/bbs rw\n";
    }
    FileSystem fs;
    EXPECT_EQ(DescribeFileSystem(".", fs, table), 0);
    EXPECT_EQ(fs.Name, "sshfs");
    EXPECT_EQ(fs.MountPoint, real);
    {
        // Opening the file again truncates it, so none of the earlier lines remain to match.
        std::ofstream out(table);
        // The device numbers are made up, so the choice falls to the path: both "/" and the
        // directory itself hold it, and the longer mount point must win.
        out << "1 0 250:1 / / rw - ext4 /dev/root rw\n2 1 250:2 / " << real << " rw - btrfs /dev/sub rw\n";
    }
    EXPECT_EQ(DescribeFileSystem(".", fs, table), 0);
    EXPECT_EQ(fs.Type, "btrfs") << "a subvolume's own device is in no line: the deepest mount holding it";
    // A path that does not exist gives the error number itself as the result, not the mount of its
    // parent.
    EXPECT_EQ(DescribeFileSystem("no such dir", fs, table), ENOENT);
    LeaveScratchDirectory(scratch);
}

}  // namespace
