#include "door/door_rewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "door/door_journal_file.h"
#include "platform/content_hash.h"
#include "platform/files.h"
#include "platform/signal_hold.h"

namespace {

// A write of the door file; an injected fault strikes half way, after bytes
// of the file have changed.
int WriteDoorBytes(int fd, const std::string& data, std::uint64_t offset) {
    if (int fault = TakeFileFault(FileStep::Write)) {
        WriteFileAt(fd, data.data(), data.size() / 2, offset);
        return fault;
    }
    return WriteFileAt(fd, data.data(), data.size(), offset);
}

int Truncate(int fd, off_t length) {
    if (int fault = TakeFileFault(FileStep::Truncate)) return fault;
    return ftruncate(fd, length) == 0 ? 0 : errno;
}

// The content and the length; the times may lag after a crash, nothing reads them back.
int Sync(int fd) {
    if (int fault = TakeFileFault(FileStep::Sync)) return fault;
    return fdatasync(fd) == 0 ? 0 : errno;
}

// Room for a longer content first, so a full disk stops the rewrite before a
// single old byte is overwritten. The length stays: nobody sees the room, so a
// program that dies here leaves the old file exactly.
int Reserve(int fd, off_t old_length, off_t new_length) {
    if (new_length <= old_length) return 0;
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, new_length) == 0) return 0;
    int error = errno;
    if (error == EOPNOTSUPP || error == EINVAL || error == ENOSYS) return 0;
    // Whatever was allocated past the end goes again.
    [[maybe_unused]] int result = ftruncate(fd, old_length);
    return error;
}

DoorJournal JournalOf(const DoorRewrite& rewrite, int& error) {
    DoorJournal journal;
    const std::uint64_t old_length = static_cast<std::uint64_t>(rewrite.Held.st_size);
    const size_t head = static_cast<size_t>(std::min<std::uint64_t>(old_length, rewrite.New.size()));
    journal.Inode = rewrite.Held.st_ino;
    journal.OldLength = old_length;
    journal.OldHead = rewrite.Old.substr(0, head);
    journal.New = rewrite.New;
    journal.OldTailStored = rewrite.OldWhole;
    if (rewrite.OldWhole) {
        journal.OldTail = rewrite.Old.substr(head);
        journal.OldTailHash = ContentHash(journal.OldTail);
    } else {
        error = FileRangeHash(rewrite.Descriptor, head, old_length, journal.OldTailHash);
    }
    return journal;
}

// The old content back after a failure; false when that failed too, or when
// the tail was cut already and only the first bytes of a long file were kept.
bool Restore(const DoorRewrite& rewrite, bool truncated) {
    const off_t old_length = rewrite.Held.st_size;
    if (truncated && !rewrite.OldWhole) return false;
    if (WriteDoorBytes(rewrite.Descriptor, rewrite.Old, 0) != 0) return false;
    if (ftruncate(rewrite.Descriptor, old_length) != 0) return false;
    return fsync(rewrite.Descriptor) == 0;
}

void RunHook(const DoorRewrite& rewrite, DoorRewriteStep step) {
    if (rewrite.Hook) rewrite.Hook(step);
}

}  // namespace

DoorRewritten RewriteDoorFile(const DoorRewrite& rewrite) {
    DoorRewritten done;
    const int fd = rewrite.Descriptor;
    const off_t old_length = rewrite.Held.st_size;
    const off_t new_length = static_cast<off_t>(rewrite.New.size());

    int hashed = 0;
    const DoorJournal journal = JournalOf(rewrite, hashed);
    if (hashed) {
        done.Step = "read";
        done.Error = hashed;
        return done;
    }
    const std::string journal_name = DoorJournalName(rewrite.Base);
    int journal_error = WriteDoorJournal(rewrite.Directory, journal_name, journal, rewrite.Held);
    // A directory the user may not write, holding a file the user may: the
    // rewrite goes on without a journal, as the door's own does.
    bool journalled = journal_error == 0;
    if (journal_error && journal_error != EACCES && journal_error != EPERM && journal_error != EROFS) {
        done.Error = journal_error;
        return done;
    }

    EndingSignalsHeld held;
    RunHook(rewrite, DoorRewriteStep::JournalWritten);
    int error = Reserve(fd, old_length, new_length);
    bool truncated = false;
    if (error == 0) {
        error = WriteDoorBytes(fd, rewrite.New, 0);
        if (error == 0) {
            RunHook(rewrite, DoorRewriteStep::ContentWritten);
            if (new_length < old_length && (error = Truncate(fd, new_length)) != 0) done.Step = "truncate";
            truncated = error == 0 && new_length < old_length;
            if (error == 0 && (error = Sync(fd)) != 0) done.Step = "fsync";
        }
        if (error) done.Restored = Restore(rewrite, truncated);
    }
    done.Error = error;
    if (journalled && (error == 0 || done.Restored)) {
        RemoveDoorJournal(rewrite.Directory, journal_name);
    } else if (journalled) {
        // What the next run needs to put the old content back, and only that:
        // a journal it would finish the failed change from.
        done.Undo = MakeDoorUndoRecord(rewrite.Directory, rewrite.Base) == 0;
    }
    RunHook(rewrite, DoorRewriteStep::Done);
    return done;
}

int FinishDoorRewrite(int descriptor, const std::string& content) {
    if (int error = WriteDoorBytes(descriptor, content, 0)) return error;
    if (ftruncate(descriptor, static_cast<off_t>(content.size())) != 0) return errno;
    return fsync(descriptor) == 0 ? 0 : errno;
}

int UndoDoorRewrite(int descriptor, std::uint64_t length, const DoorJournal& journal) {
    if (length < journal.OldLength && !journal.OldTailStored) return EAGAIN;
    if (int error = WriteDoorBytes(descriptor, journal.OldHead, 0)) return error;
    if (journal.OldTailStored)
        if (int error = WriteDoorBytes(descriptor, journal.OldTail, journal.OldHead.size())) return error;
    if (ftruncate(descriptor, static_cast<off_t>(journal.OldLength)) != 0) return errno;
    return fsync(descriptor) == 0 ? 0 : errno;
}
