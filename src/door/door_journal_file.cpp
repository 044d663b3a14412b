#include "door/door_journal_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "door/door_path.h"
#include "platform/owned_descriptor.h"
#include "platform/files.h"

namespace {

// A journal holds the new content, the old bytes under it and at most 1 MB of
// old tail.
constexpr off_t LargestJournal = 64 << 20;

// A journal can only make us write into the file, so it is taken from whoever
// may write the file anyway (the journal given the file's group, which only
// its members can, stands for a member of it).
bool Trusted(const struct stat& journal, const struct stat& file) {
    return UserCouldWrite(journal.st_uid, file) || GroupCouldWrite(journal.st_gid, file);
}

bool Starts(const std::string& name, const std::string& prefix) { return name.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

int WriteDoorJournal(int directory, const std::string& name, const DoorJournal& journal, const struct stat& held) {
    if (int fault = TakeFileFault(FileStep::Open)) return fault;
    OwnedDescriptor fd(openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.IsOpen()) return errno;
    // Readable by whoever may read the file, so the door's user can settle it too.
    if (geteuid() == 0) {
        [[maybe_unused]] int owned = fchown(fd.Get(), held.st_uid, held.st_gid);
    } else if (held.st_gid != getegid()) {
        [[maybe_unused]] int grouped = fchown(fd.Get(), static_cast<uid_t>(-1), held.st_gid);  // a member of its group
    }
    fchmod(fd.Get(), held.st_mode & 0666);
    const std::string bytes = EncodeDoorJournal(journal);
    int error = WriteFileAt(fd.Get(), bytes.data(), bytes.size(), 0);
    // Its bytes and length; its name is the directory's, flushed below.
    if (error == 0 && fdatasync(fd.Get()) != 0) error = errno;
    if (close(fd.Release()) != 0 && error == 0) error = errno;
    if (error) {
        unlinkat(directory, name.c_str(), 0);
        return error;
    }
    fsync(directory);  // some file systems cannot; the journal's own flush is then all there is
    return 0;
}

void RemoveDoorJournal(int directory, const std::string& name) { unlinkat(directory, name.c_str(), 0); }

int MakeDoorUndoRecord(int directory, const std::string& base) {
    const std::string journal = DoorJournalName(base), undo = DoorUndoName(base);
    // Never over an undo record still waiting (one this user could not read).
    int moved = renameat2(directory, journal.c_str(), directory, undo.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
        moved = renameat(directory, journal.c_str(), directory, undo.c_str());  // a file system without it
    if (moved != 0) return errno;
    fsync(directory);
    return 0;
}

DoorJournalFound ReadDoorJournal(int directory, const std::string& name, const struct stat& file,
                                 DoorJournal& journal) {
    OwnedDescriptor fd(openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        if (errno == ENOENT) return DoorJournalFound::None;
        return errno == EACCES ? DoorJournalFound::Unreadable : DoorJournalFound::Unusable;
    }
    struct stat info {};
    std::string bytes;
    bool usable = fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= LargestJournal &&
                  Trusted(info, file);
    if (usable)
        usable = ReadFileStart(fd.Get(), static_cast<std::uint64_t>(info.st_size), bytes) == 0 &&
                 bytes.size() == static_cast<size_t>(info.st_size);
    if (!usable || !DecodeDoorJournal(bytes, journal)) return DoorJournalFound::Unusable;
    return DoorJournalFound::Read;
}

std::string KeepDoorJournal(int directory, const std::string& name, const std::string& prefix, std::uint64_t inode) {
    const std::string stem = prefix + std::to_string(inode) + "-" + std::to_string(std::time(nullptr));
    for (int n = 0; n < 100; ++n) {
        std::string kept = n == 0 ? stem : stem + "-" + std::to_string(n);
        // A link and an unlink, so a kept journal is never overwritten.
        if (linkat(directory, name.c_str(), directory, kept.c_str(), 0) == 0) {
            unlinkat(directory, name.c_str(), 0);
            return kept;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a rename, to a name just seen free.
        return renameat(directory, name.c_str(), directory, kept.c_str()) == 0 ? kept : "";
    }
    return "";
}

std::vector<KeptDoorJournal> FindKeptDoorJournals(int directory, const std::string& base, const std::string& shown) {
    std::vector<KeptDoorJournal> kept;
    const std::string journals = DoorKeptJournalPrefix(base), undos = DoorKeptUndoPrefix(base);
    OwnedDirectory folder = ListDirectoryAt(directory);
    if (!folder) return kept;
    struct stat file {};
    if (fstatat(directory, base.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) file.st_uid = geteuid();
    while (dirent* entry = readdir(folder.get())) {
        std::string name = entry->d_name;
        bool undo = Starts(name, undos);
        if (!undo && !Starts(name, journals)) continue;
        KeptDoorJournal found;
        found.Path = InDirectory(shown, name);
        found.Undo = undo;
        found.Readable = ReadDoorJournal(directory, name, file, found.Journal) == DoorJournalFound::Read;
        kept.push_back(found);
    }
    return kept;
}
