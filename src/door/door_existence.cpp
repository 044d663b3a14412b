// The DOS existence test of the door's files, with the delete of an empty one
// made under the file's exclusive lock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "door/door_file.h"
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
// that locks it after us finds the path gone and makes the file anew.
int DeleteIfStillEmpty(const std::string& path, const struct stat& seen, const char*& step) {
    int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    struct stat held {}, named {};
    bool unused = fcntl(fd, F_SETLK, &lock) == 0 && fstat(fd, &held) == 0 && SameFile(held, seen) &&
                  held.st_size == 0 && lstat(path.c_str(), &named) == 0 && SameFile(named, held);
    int error = 0;
    if (unused) {
        step = "delete";
        error = TakeFileFault(FileStep::Remove);
        if (error == 0 && unlink(path.c_str()) != 0 && errno != ENOENT) error = errno;
    }
    close(fd);
    return error;
}

}  // namespace

int TestDoorFile(std::string_view name, bool& has_content, const char** action) {
    has_content = false;
    const char* ignored = nullptr;
    const char*& step = action ? *action : ignored;
    step = "open";
    std::string path = DoorFilePath(name);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (int error = NotRegularError(info.st_mode)) return error;
    if (access(path.c_str(), R_OK) != 0) return errno;
    if (info.st_size > 0) {
        has_content = true;
        return 0;
    }
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || S_ISLNK(link.st_mode) || info.st_nlink > 1) return 0;
    if (!RecreatedAlike(info)) return 0;
    return DeleteIfStillEmpty(path, info, step);
}
