#include "door/door_journal_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "door/door_path.h"
#include "platform/files.h"

namespace {

// A journal holds little: the new content and the old bytes under it.
constexpr off_t LargestJournal = 64 << 20;

void SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // some file systems cannot; the journal's own flush is then all there is
    close(fd);
}

// A journal can only make us write into the file, so it is taken from whoever
// may write the file anyway: the user, root, the file's owner, or (the journal
// given the file's group, which only its members can) a member of the group
// the file lets write.
bool Trusted(const struct stat& journal, const struct stat& file) {
    if (journal.st_uid == geteuid() || journal.st_uid == 0 || journal.st_uid == file.st_uid) return true;
    return journal.st_gid == file.st_gid && (file.st_mode & S_IWGRP) != 0;
}

}  // namespace

int WriteDoorJournal(const std::string& path, const DoorJournal& journal, const struct stat& held) {
    if (int fault = TakeFileFault(FileStep::Open)) return fault;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    // Readable by whoever may read the file, so the door's user can settle it too.
    if (geteuid() == 0) {
        [[maybe_unused]] int owned = fchown(fd, held.st_uid, held.st_gid);
    } else if (held.st_gid != getegid()) {
        [[maybe_unused]] int grouped = fchown(fd, static_cast<uid_t>(-1), held.st_gid);  // a member of its group
    }
    fchmod(fd, held.st_mode & 0666);
    const std::string bytes = EncodeDoorJournal(journal);
    int error = WriteFileAt(fd, bytes.data(), bytes.size(), 0);
    // Its bytes and length; its name is the directory's, flushed below.
    if (error == 0 && fdatasync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error) {
        unlink(path.c_str());
        return error;
    }
    SyncDirectory(DirectoryOf(path));
    return 0;
}

void RemoveDoorJournal(const std::string& path) { unlink(path.c_str()); }

DoorJournalFound ReadDoorJournal(const std::string& path, const struct stat& file, DoorJournal& journal) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return DoorJournalFound::None;
        return errno == EACCES ? DoorJournalFound::Unreadable : DoorJournalFound::Unusable;
    }
    struct stat info {};
    std::string bytes;
    bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= LargestJournal &&
                  Trusted(info, file);
    if (usable)
        usable = ReadFileStart(fd, static_cast<std::uint64_t>(info.st_size), bytes) == 0 &&
                 bytes.size() == static_cast<size_t>(info.st_size);
    close(fd);
    if (!usable || !DecodeDoorJournal(bytes, journal)) return DoorJournalFound::Unusable;
    return DoorJournalFound::Read;
}

std::string KeepDoorJournal(const std::string& target, std::uint64_t inode) {
    const std::string path = DoorJournalPath(target);
    const std::string base = InDirectory(DirectoryOf(target), DoorKeptJournalPrefix(target));
    const std::string stem = base + std::to_string(inode) + "-" + std::to_string(std::time(nullptr));
    for (int n = 0; n < 100; ++n) {
        std::string kept = n == 0 ? stem : stem + "-" + std::to_string(n);
        // A link and an unlink, so a kept journal is never overwritten.
        if (link(path.c_str(), kept.c_str()) == 0) {
            unlink(path.c_str());
            return kept;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a rename, to a name just seen free.
        return rename(path.c_str(), kept.c_str()) == 0 ? kept : "";
    }
    return "";
}

std::vector<KeptDoorJournal> FindKeptDoorJournals(const std::string& target) {
    std::vector<KeptDoorJournal> kept;
    const std::string directory = DirectoryOf(target);
    const std::string prefix = DoorKeptJournalPrefix(target);
    DIR* folder = opendir(directory.c_str());
    if (!folder) return kept;
    struct stat file {};
    if (stat(target.c_str(), &file) != 0) file.st_uid = geteuid();
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        KeptDoorJournal found;
        found.Path = InDirectory(directory, name);
        found.Readable = ReadDoorJournal(found.Path, file, found.Journal) == DoorJournalFound::Read;
        kept.push_back(found);
    }
    closedir(folder);
    return kept;
}
