/*
 * Takes a door file from its name to a locked, freshly opened state, or says why that failed and
 * whether to start again. The path is walked, the file checked, opened, checked again through its
 * descriptor and locked, and then the name is compared with what was locked. Every lookup after
 * the walk goes through the one directory descriptor, so a renamed parent cannot lead it
 * elsewhere. Retry and Stale leave the failure result unfilled; a caller repeats the attempt for
 * them, pausing after Stale.
 */
#include "door/door_locked_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "door/door_lock_reach.h"
#include "door/door_run.h"
#include "platform/file_errors.h"
#include "platform/file_lock.h"
#include "platform/files.h"

namespace {

DoorLocking Fail(DoorResult& failure, DoorResult result) {
    failure = std::move(result);
    return DoorLocking::Failed;
}

DoorResult LinkRefused(const DoorLink& link, bool exists, uid_t owner) {
    DoorResult result = DoorFailure(link.Path, "follow", EPERM);
    result.Detail = UntrustedLinkText(link, exists, owner);
    return result;
}

// A refused open of a file to change is a refused write, as the sysop sees it.
const char* OpenStep(bool write, int error) {
    return write && (error == EACCES || error == EPERM || error == EROFS) ? "write" : "open";
}

// A step's call, or the fault a test set for it: the errno, 0 on success.
int StepError(FileStep step, bool failed) {
    // A set fault wins even when the real call succeeded, so the failure branches can be reached
    // with a healthy file.
    if (int fault = TakeFileFault(step)) return fault;
    return failed ? errno : 0;
}

}  // namespace

bool DoorFileReplaced(int error) { return error == ESTALE || error == ENOENT; }

void PauseAfterReplaced(int replaced_in_a_row) {
    // The wait doubles up to a cap: 1 gives 2 ms, 2 gives 4 ms, and 4 or more gives 16 ms.
    const int shift = std::min(replaced_in_a_row, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(1 << shift));
}

DoorResult DoorFileTrust(const DoorPath& path, const struct stat& file) {
    if (const DoorLink* link = UntrustedLink(path, true, file.st_uid)) return LinkRefused(*link, true, file.st_uid);
    // A file with a single name has no second hard link to explain, so the directory is looked at
    // only for a count above one.
    if (file.st_nlink > 1) {
        struct stat directory {};
        if (fstat(path.Directory.Get(), &directory) != 0) return DoorFailure(path.Named, "open", errno);
        if (std::string planter = HardLinkPlanter(directory, file); !planter.empty()) {
            DoorResult refused = DoorFailure(path.Target, "follow", EPERM);
            refused.Detail = HardLinkText(file, planter);
            return refused;
        }
    }
    return {};
}

DoorLocking LockDoorFile(const std::string& named, bool write, const DoorRun& run, LockedDoorFile& file,
                         DoorResult& failure) {
    // An attempt starts from an empty record, so no Created flag or stat of the attempt before is
    // carried into it.
    file = LockedDoorFile{};
    if (!OpenDoorPath(named, file.Path)) {
        if (errno == ESTALE) return DoorLocking::Stale;
        if (!write && errno == ENOENT) return DoorLocking::Missing;  // its directory is not there
        return Fail(failure, DoorFailure(named, "open", errno));
    }
    const int directory = file.Path.Directory.Get();
    const char* base = file.Path.Base.c_str();
    // This comes before the open that may create the file, so a refused change leaves no empty
    // file behind. Reads are not held to it.
    if (write && !MayChangeHere(run, named, file.Path.Target, failure)) return DoorLocking::Failed;
    struct stat found {};
    bool exists = fstatat(directory, base, &found, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno == ESTALE) return DoorLocking::Stale;
    if (!exists && errno != ENOENT) return Fail(failure, DoorFailure(named, "open", errno));
    if (exists && S_ISLNK(found.st_mode)) return DoorLocking::Retry;  // made a link meanwhile
    if (exists) {
        if (int error = NotRegularError(found.st_mode)) return Fail(failure, DoorFailure(named, "open", error));
        // Before the open too, so a file that may not be followed is not even opened to write.
        if (DoorResult refused = DoorFileTrust(file.Path, found); !refused.Ok) return Fail(failure, refused);
    } else {
        if (!write) return DoorLocking::Missing;
        // With no file there is no file owner a link could match, so only links of this user or
        // root pass.
        if (const DoorLink* link = UntrustedLink(file.Path, false, 0))
            return Fail(failure, LinkRefused(*link, false, 0));
    }

    // O_EXCL goes with O_CREAT, so a file that appears after the look above fails the open with
    // EEXIST instead of being taken for our own. Created below relies on that.
    int flags = (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | (exists ? 0 : O_CREAT | O_EXCL);
    file.Descriptor.Reset(openat(directory, base, flags, 0666));
    if (int error = StepError(FileStep::DoorOpen, !file.Descriptor.IsOpen())) {
        if (error == ESTALE) return DoorLocking::Stale;
        // The name changed between the look and the open: the file vanished, appeared or became a
        // link. A new attempt sees the present state.
        if (error == ENOENT || error == EEXIST || error == ELOOP) return DoorLocking::Retry;
        return Fail(failure, DoorFailure(named, OpenStep(write, error), error));
    }
    file.Created = !exists;
    // The open may have reached another file than the one looked at, so type and owner are judged
    // again on the descriptor, which no rename can change.
    if (int error = StepError(FileStep::DoorStat, fstat(file.Descriptor.Get(), &file.Held) != 0)) {
        if (DoorFileReplaced(error)) return DoorLocking::Stale;
        return Fail(failure, DoorFailure(named, "open", error));
    }
    if (int error = NotRegularError(file.Held.st_mode)) return Fail(failure, DoorFailure(named, "open", error));
    if (DoorResult refused = DoorFileTrust(file.Path, file.Held); !refused.Ok) return Fail(failure, refused);
    // Opened non-blocking so a FIFO could not hang the open; a regular file reads normally.
    fcntl(file.Descriptor.Get(), F_SETFL, fcntl(file.Descriptor.Get(), F_GETFL) & ~O_NONBLOCK);

    FileLockWait wait;
    wait.LimitSeconds = std::chrono::duration<double>(run.LockWait).count();
    wait.NoticeAfterSeconds = std::chrono::duration<double>(LockWaitNoticeDelay).count();
    if (run.Notice) wait.Notice = [&] { run.Notice(named); };
    int locked = WaitForFileLock(file.Descriptor.Get(), write ? F_WRLCK : F_RDLCK, wait);
    if (int fault = locked == 0 ? TakeFileFault(FileStep::DoorLock) : 0) locked = fault;
    if (locked != 0) {
        // Below zero means the wait ran out, above zero is an errno. Only a wait that ran out has
        // a holder worth naming, and it is reported as EAGAIN with LockTimedOut set.
        const long holder = locked < 0 ? FileLockHolder(file.Descriptor.Get(), write ? F_WRLCK : F_RDLCK) : 0;
        if (locked > 0 && DoorFileReplaced(locked)) return DoorLocking::Stale;
        if (locked > 0) return Fail(failure, DoorFailure(named, "lock", locked));
        DoorResult timed_out = DoorFailure(named, "lock", EAGAIN);
        timed_out.LockTimedOut = true;
        timed_out.LockHolder = holder;
        return Fail(failure, timed_out);
    }

    // The name in the directory still names the locked file (a renaming
    // writer may have replaced it), and the fresh open is of that file too.
    struct stat now {};
    if (fstatat(directory, base, &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ESTALE ? DoorLocking::Stale : DoorLocking::Retry;
    if (!SameFile(now, file.Held)) return DoorLocking::Retry;
    file.Fresh.Reset(openat(directory, base, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!file.Fresh.IsOpen() || fstat(file.Fresh.Get(), &now) != 0)
        return errno == ESTALE ? DoorLocking::Stale : DoorLocking::Retry;
    if (!SameFile(now, file.Held)) return DoorLocking::Retry;
    // The stat from before the wait may be out of date, since the previous holder could have
    // changed the length while we waited. Callers take the size from Held, so it must be the one
    // seen under the lock.
    file.Held = now;
    return DoorLocking::Held;
}

void CloseDoorFile(LockedDoorFile& file) {
    // Both descriptors are of the same file, so the first close already ends the lock. Reading and
    // writing must be finished before this call.
    file.Fresh.Reset();
    file.Descriptor.Reset();
}
