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

DoorLocking Again(LockedDoorFile& file) {
    CloseDoorFile(file);
    return DoorLocking::Again;
}

DoorLocking Stale(LockedDoorFile& file) {
    CloseDoorFile(file);
    return DoorLocking::Stale;
}

// A step's call, or the fault a test set for it: the errno, 0 on success.
int StepError(FileStep step, bool failed) {
    if (int fault = TakeFileFault(step)) return fault;
    return failed ? errno : 0;
}

}  // namespace

bool DoorFileReplaced(int error) { return error == ESTALE || error == ENOENT; }

void PauseAfterReplaced(int replaced_in_a_row) {
    const int shift = std::min(replaced_in_a_row, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(1 << shift));
}

double DoorLockWaitSeconds() { return std::chrono::duration<double>(DoorRun().LockWait).count(); }

DoorLocking LockDoorFile(const std::string& named, bool write, const LockWaitNotice& notice, LockedDoorFile& file,
                         DoorResult& failure) {
    file = LockedDoorFile{};
    if (!ResolveDoorPath(named, file.Path)) {
        if (errno == ESTALE) return DoorLocking::Stale;
        return Fail(failure, DoorFailure(named, "open", errno));
    }
    const std::string& target = file.Path.Target;
    if (write && !MayChangeHere(named, target, failure)) return DoorLocking::Failed;
    struct stat found {};
    bool exists = lstat(target.c_str(), &found) == 0;
    if (!exists && errno == ESTALE) return DoorLocking::Stale;
    if (!exists && errno != ENOENT) return Fail(failure, DoorFailure(named, "open", errno));
    if (exists && S_ISLNK(found.st_mode)) return DoorLocking::Again;  // made a link meanwhile
    if (exists) {
        if (int error = NotRegularError(found.st_mode)) return Fail(failure, DoorFailure(named, "open", error));
    } else {
        if (!write) return DoorLocking::Missing;
        if (const DoorLink* link = UntrustedLink(file.Path, false, 0))
            return Fail(failure, LinkRefused(*link, false, 0));
    }

    int flags = (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | (exists ? 0 : O_CREAT | O_EXCL);
    file.Descriptor = open(target.c_str(), flags, 0666);
    if (int error = StepError(FileStep::DoorOpen, file.Descriptor < 0)) {
        if (error == ESTALE) return Stale(file);
        if (error == ENOENT || error == EEXIST || error == ELOOP) return Again(file);
        CloseDoorFile(file);
        return Fail(failure, DoorFailure(named, OpenStep(write, error), error));
    }
    file.Created = !exists;
    if (int error = StepError(FileStep::DoorStat, fstat(file.Descriptor, &file.Held) != 0)) {
        if (DoorFileReplaced(error)) return Stale(file);
        CloseDoorFile(file);
        return Fail(failure, DoorFailure(named, "open", error));
    }
    if (int error = NotRegularError(file.Held.st_mode)) {
        CloseDoorFile(file);
        return Fail(failure, DoorFailure(named, "open", error));
    }
    if (exists) {
        if (const DoorLink* link = UntrustedLink(file.Path, true, file.Held.st_uid)) {
            DoorResult refused = LinkRefused(*link, true, file.Held.st_uid);
            CloseDoorFile(file);
            return Fail(failure, refused);
        }
    }
    // Opened non-blocking so a FIFO could not hang the open; a regular file reads normally.
    fcntl(file.Descriptor, F_SETFL, fcntl(file.Descriptor, F_GETFL) & ~O_NONBLOCK);

    FileLockWait wait;
    wait.LimitSeconds = DoorLockWaitSeconds();
    wait.NoticeAfterSeconds = std::chrono::duration<double>(LockWaitNoticeDelay).count();
    if (notice) wait.Notice = [&] { notice(named); };
    int locked = WaitForFileLock(file.Descriptor, write ? F_WRLCK : F_RDLCK, wait);
    if (int fault = locked == 0 ? TakeFileFault(FileStep::DoorLock) : 0) locked = fault;
    if (locked != 0) {
        const long holder = locked < 0 ? FileLockHolder(file.Descriptor, write ? F_WRLCK : F_RDLCK) : 0;
        CloseDoorFile(file);
        if (locked > 0 && DoorFileReplaced(locked)) return DoorLocking::Stale;
        if (locked > 0) return Fail(failure, DoorFailure(named, "lock", locked));
        DoorResult timed_out = DoorFailure(named, "lock", EAGAIN);
        timed_out.LockTimedOut = true;
        timed_out.LockHolder = holder;
        return Fail(failure, timed_out);
    }

    struct stat now {};
    if (stat(named.c_str(), &now) != 0) return errno == ESTALE ? Stale(file) : Again(file);
    if (!SameFile(now, file.Held)) return Again(file);
    file.Fresh = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (file.Fresh < 0 || fstat(file.Fresh, &now) != 0) return errno == ESTALE ? Stale(file) : Again(file);
    if (!SameFile(now, file.Held)) return Again(file);
    file.Held = now;
    return DoorLocking::Held;
}

void CloseDoorFile(LockedDoorFile& file) {
    if (file.Fresh >= 0) close(file.Fresh);
    if (file.Descriptor >= 0) close(file.Descriptor);
    file.Fresh = file.Descriptor = -1;
}
