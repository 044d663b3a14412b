#include "door/door_directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "door/door_path.h"
#include "platform/files.h"
#include "platform/owned_descriptor.h"
#include "platform/text_cleaning.h"

namespace {

bool IsDoorFileName(std::string_view name) {
    for (const char* door_file : DoorFileNames)
        if (SameIgnoringCase(name, door_file)) return true;
    return false;
}

}  // namespace

DoorDirectoryLook LookForDoorFile(std::string_view name) {
    DoorDirectoryLook look;
    DoorPath path;
    if (!ResolveDoorPath(DoorFilePath(name), path)) return look;
    look.Directory = DirectoryOf(path.Target);
    struct stat info {};
    // There, or failing on its own with its own reason.
    if (lstat(path.Target.c_str(), &info) == 0 || errno != ENOENT) return look;
    look.Found = false;
    OwnedDirectory directory{opendir(look.Directory.c_str())};
    if (!directory) {
        look.Error = errno;
        return look;
    }
    while (dirent* entry = readdir(directory.get()))
        if (IsDoorFileName(entry->d_name)) look.Found = true;
    return look;
}
