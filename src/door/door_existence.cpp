// The DOS existence test of the door's files, with the delete of an empty one
// made under the file's exclusive lock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "door/door_file.h"
#include "door/door_path.h"
#include "platform/owned_descriptor.h"
#include "platform/file_errors.h"
#include "platform/files.h"

namespace {

// Whether the program would create the file again as it is: its owner and group
// the effective ones and its mode what a new file gets. Another user's file, or
// rights set by hand, would be lost with a delete.
bool RecreatedAlike(const struct stat& info) {
    mode_t mask = umask(0);
    umask(mask);
    return info.st_uid == geteuid() && info.st_gid == getegid() && (info.st_mode & 07777) == (0666 & ~mask);
}

// Deletes the empty file while holding its exclusive lock, and only when no
// other program holds any lock on it and it is still that empty file; a node
// that locks it after us finds the name gone and makes the file anew. Every
// step names the file relative to the directory opened once.
int DeleteIfStillEmpty(const DoorPath& path, const struct stat& seen, const char*& step) {
    const int directory = path.Directory.Get();
    OwnedDescriptor fd(openat(directory, path.Base.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.IsOpen()) return 0;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    struct stat held {}, named {};
    bool unused = fcntl(fd.Get(), F_SETLK, &lock) == 0 && fstat(fd.Get(), &held) == 0 && SameFile(held, seen) &&
                  held.st_size == 0 && held.st_nlink == 1 &&
                  fstatat(directory, path.Base.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, held);
    if (!unused) return 0;
    step = "delete";
    int error = TakeFileFault(FileStep::Remove);
    if (error == 0 && unlinkat(directory, path.Base.c_str(), 0) != 0 && errno != ENOENT) error = errno;
    return error;
}

}  // namespace

int TestDoorFile(std::string_view name, bool& has_content, const char** action) {
    has_content = false;
    const char* ignored = nullptr;
    const char*& step = action ? *action : ignored;
    step = "open";
    DoorPath path;
    if (!OpenDoorPath(DoorFilePath(name), path)) return errno == ENOENT ? 0 : errno;
    struct stat info {};
    if (fstatat(path.Directory.Get(), path.Base.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(info.st_mode)) return 0;  // made a link meanwhile: nothing is deleted through it
    if (int error = NotRegularError(info.st_mode)) return error;
    if (faccessat(path.Directory.Get(), path.Base.c_str(), R_OK, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (info.st_size > 0) {
        has_content = true;
        return 0;
    }
    // Only an empty file of its own name, no link of any kind, that the program would make again alike.
    if (!path.Links.empty() || info.st_nlink > 1 || !RecreatedAlike(info)) return 0;
    return DeleteIfStillEmpty(path, info, step);
}
