/*
 * Fingerprints a file from its stat metadata and probes for a conflicting record lock, reading no
 * content and taking no lock, so either answer may be outdated once returned.
 */
#include "door/door_file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/owned_descriptor.h"
#include "platform/files.h"

bool operator==(const DoorFileStamp& a, const DoorFileStamp& b) {
    if (a.Taken != b.Taken || a.Exists != b.Exists || a.Error != b.Error) return false;
    // With no file on either side and equal errors, the remaining fields were never filled in.
    if (!a.Exists) return true;
    return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size && a.ModifiedNs == b.ModifiedNs;
}

DoorFileStamp StampDoorFile(std::string_view name) {
    DoorFileStamp stamp;
    stamp.Taken = true;
    stamp.Path = DoorFilePath(name);
    struct stat info {};
    if (stat(stamp.Path.c_str(), &info) != 0) {
        // ENOENT leaves Error at 0, so a missing file compares unequal to a look that failed with,
        // say, EACCES.
        stamp.Error = errno == ENOENT ? 0 : errno;
        return stamp;
    }
    stamp.Exists = true;
    stamp.Device = static_cast<std::uint64_t>(info.st_dev);
    stamp.Inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.Size = static_cast<std::int64_t>(info.st_size);
    stamp.ModifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

bool DoorFileBeingChanged(std::string_view name) {
    // Non-blocking, so a FIFO put in its place cannot hang the look. This
    // process holds no lock on the file between transactions, so closing the
    // descriptor drops none.
    OwnedDescriptor fd(open(DoorFilePath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) return false;
    struct stat info {};
    struct flock lock {};
    // A shared lock conflicts only with an exclusive one, so other readers don't count; zero start
    // and length cover the whole file.
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    // F_GETLK overwrites l_type with F_UNLCK when nothing conflicts.
    return fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode) && fcntl(fd.Get(), F_GETLK, &lock) == 0 &&
           lock.l_type != F_UNLCK;
}
