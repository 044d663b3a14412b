#include "door/door_rewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "door/door_journal.h"
#include "door/door_journal_file.h"
#include "door/door_rewrite_hooks.h"
#include "door/door_run.h"
#include "platform/files.h"
#include "platform/signal_hold.h"

namespace {

// The new content written; an injected fault strikes half way, after bytes
// of the file have changed.
int WriteContent(int fd, const std::string& data) {
    if (int fault = TakeFileFault(FileStep::Write)) {
        WriteFileAt(fd, data.data(), data.size() / 2, 0);
        return fault;
    }
    return WriteFileAt(fd, data.data(), data.size(), 0);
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

// Room for a longer content first, so a full disk stops the rewrite before
// a single old byte is overwritten.
int Reserve(int fd, off_t old_length, off_t new_length) {
    if (new_length <= old_length) return 0;
    int error = posix_fallocate(fd, 0, new_length);
    if (error == 0 || error == EOPNOTSUPP || error == EINVAL) return 0;
    // Whatever was allocated goes again: no zeros behind the old content.
    [[maybe_unused]] int cut = ftruncate(fd, old_length);
    return error;
}

// The old content back after a failure; false when that failed too, or when
// the tail was cut already and only the first bytes of a long file were kept.
bool Restore(const DoorRewrite& rewrite, bool cut) {
    const off_t old_length = rewrite.Held.st_size;
    if (cut && !rewrite.OldWhole) return false;
    if (WriteFileAt(rewrite.Descriptor, rewrite.Old.data(), rewrite.Old.size(), 0) != 0) return false;
    if (ftruncate(rewrite.Descriptor, old_length) != 0) return false;
    return fsync(rewrite.Descriptor) == 0;
}

}  // namespace

void RunDoorRewriteHook(DoorRewriteStep step) {
    if (DoorRewriteHook hook = DoorRun().RewriteHook) hook(step);
}

DoorRewritten RewriteDoorFile(const DoorRewrite& rewrite) {
    DoorRewritten done;
    const int fd = rewrite.Descriptor;
    const off_t old_length = rewrite.Held.st_size;
    const off_t new_length = static_cast<off_t>(rewrite.New.size());

    DoorJournal journal;
    journal.Inode = rewrite.Held.st_ino;
    journal.OldLength = static_cast<std::uint64_t>(old_length);
    journal.OldHead = rewrite.Old.substr(0, std::min(rewrite.Old.size(), rewrite.New.size()));
    journal.New = rewrite.New;
    const std::string journal_path = DoorJournalPath(rewrite.Target);
    int journal_error = WriteDoorJournal(journal_path, journal, rewrite.Held);
    // A directory the user may not write, holding a file the user may: the
    // rewrite goes on without a journal, as the door's own does.
    bool journalled = journal_error == 0;
    if (journal_error && journal_error != EACCES && journal_error != EPERM && journal_error != EROFS) {
        done.Error = journal_error;
        return done;
    }

    HeldSignals held = HoldEndingSignals();
    RunDoorRewriteHook(DoorRewriteStep::JournalWritten);
    int error = Reserve(fd, old_length, new_length);
    bool cut = false;
    if (error == 0) {
        error = WriteContent(fd, rewrite.New);
        if (error == 0) {
            RunDoorRewriteHook(DoorRewriteStep::ContentWritten);
            if (new_length < old_length && (error = Truncate(fd, new_length)) != 0) done.Step = "truncate";
            cut = error == 0 && new_length < old_length;
            if (error == 0 && (error = Sync(fd)) != 0) done.Step = "fsync";
        }
        if (error) done.Restored = Restore(rewrite, cut);
    }
    done.Error = error;
    // A failed restore keeps the journal, which tells the next run what was meant.
    if (journalled && (error == 0 || done.Restored)) RemoveDoorJournal(journal_path);
    RunDoorRewriteHook(DoorRewriteStep::Done);
    ReleaseEndingSignals(held);
    return done;
}

int FinishDoorRewrite(int descriptor, const std::string& content) {
    if (int error = WriteFileAt(descriptor, content.data(), content.size(), 0)) return error;
    if (ftruncate(descriptor, static_cast<off_t>(content.size())) != 0) return errno;
    return fsync(descriptor) == 0 ? 0 : errno;
}
