#include "door/door_directory_look.h"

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
    DoorFileSearch look;
    DoorPath path;
    const std::string named = DoorFilePath(name);
    if (!OpenDoorPath(named, path)) {
        // A directory on the way that is not there: where the file would be made is gone.
        if (errno == ENOENT || errno == ENOTDIR) {
            look.Found = false;
            look.Error = errno;
            look.Directory = DirectoryOf(path.Target.empty() ? named : path.Target);
        }
        return look;
    }
    look.Directory = DirectoryOf(path.Target);
    struct stat info {};
    // There, or failing on its own with its own reason.
    if (fstatat(path.Directory.Get(), path.Base.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return look;
    look.Found = false;
    // The directory the walk opened, not its name looked up again.
    OwnedDescriptor copy{dup(path.Directory.Get())};
    OwnedDirectory directory{copy.IsOpen() ? fdopendir(copy.Get()) : nullptr};
    if (!directory) {
        look.Error = errno;
        return look;
    }
    copy.Release();
    while (dirent* entry = readdir(directory.get()))
        if (IsDoorFileName(entry->d_name)) look.Found = true;
    return look;
}
