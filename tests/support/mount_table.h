// A mount table of the test's own, naming the current directory's file system
// as any kind the test wants (sshfs, GlusterFS) to the transactions of a run.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "door/door_run.h"
#include "platform/file_system.h"

// Writes the table beside the test's scratch directory and names it in `run`.
inline void MountCurrentDirectoryAs(DoorRun& run, const std::string& type, const std::string& source,
                                    const std::string& options = "rw") {
    struct stat here {};
    char real[PATH_MAX];
    ASSERT_EQ(stat(".", &here), 0);
    ASSERT_NE(realpath(".", real), nullptr);
    const std::string table = std::string(real) + ".mountinfo";
    std::ofstream out(table);
    out << "1 0 " << major(here.st_dev) << ":" << minor(here.st_dev) << " / " << real << " rw - " << type << " "
        << source << " " << options << "\n";
    out.close();
    run.MountTable = table;
}

inline void ForgetMountTable(DoorRun& run) {
    char real[PATH_MAX];
    if (realpath(".", real)) std::remove((std::string(real) + ".mountinfo").c_str());
    run.MountTable = DoorRun{}.MountTable;
}
