#include "door/door_file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "door/door_path.h"
#include "platform/files.h"
#include "platform/owned_descriptor.h"
#include "textscan/letter_case.h"

namespace {

bool IsDoorFileName(std::string_view name) {
    for (const char* door_file : DoorFileNames)
        if (SameIgnoringCase(name, door_file)) return true;
    return false;
}

}  // namespace

DoorFileSearch FindDoorFile(std::string_view name) {
    DoorFileSearch search;
    DoorPath path;
    const std::string named = DoorFilePath(name);
    if (!OpenDoorPath(named, path)) {
        // A directory on the way that is not there: where the file would be made is gone.
        if (errno == ENOENT || errno == ENOTDIR) {
            search.Found = false;
            search.Error = errno;
            search.Directory = DirectoryOf(path.Target.empty() ? named : path.Target);
        }
        return search;
    }
    search.Directory = DirectoryOf(path.Target);
    struct stat info {};
    // There, or failing on its own with its own reason.
    if (fstatat(path.Directory.Get(), path.Base.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return search;
    search.Found = false;
    OwnedDirectory directory = ListDirectoryAt(path.Directory.Get());
    if (!directory) {
        search.Error = errno;
        return search;
    }
    while (dirent* entry = readdir(directory.get()))
        if (IsDoorFileName(entry->d_name)) search.Found = true;
    return search;
}
