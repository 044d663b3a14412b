#include "door/door_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/backend.h"
#include "platform/files.h"

namespace {

std::chrono::milliseconds LockWaitLimit = DoorLockWait;

// A writer that renames a new file over the path between our open and our lock
// sends us round again; so many in a row means something is wrong.
constexpr int MaximumAttempts = 100;
constexpr int MaximumLinkHops = 40;

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InDirectory(const std::string& directory, const std::string& name) {
    if (directory == ".") return name;
    if (directory == "/") return "/" + name;
    return directory + "/" + name;
}

// The file the path finally names, every symbolic link of a chain followed,
// whether or not that file exists yet.
bool ResolveLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < MaximumLinkHops; ++hop) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char buffer[PATH_MAX];
        ssize_t length = readlink(target.c_str(), buffer, sizeof buffer - 1);
        if (length < 0) return true;  // the open that follows reports why
        std::string next(buffer, static_cast<size_t>(length));
        target = next.front() == '/' ? next : InDirectory(DirectoryOf(target), next);
    }
    errno = ELOOP;
    return false;
}

std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "host";
    std::string kept;
    for (const char* c = name; *c && kept.size() < 64; ++c)
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-') kept += *c;
    return kept.empty() ? "host" : kept;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Waits for the lock at most the limit, trying again at growing intervals (1 ms
// to 20 ms) without spinning. Returns 0, the errno of the lock call, or -1 when
// the wait ran out. The notice comes only once the wait has lasted
// LockWaitNoticeDelay: a moment's contention is no news worth a line.
int TakeLock(int fd, short type, const std::string& file, const LockWaitNotice& notice) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    const auto start = std::chrono::steady_clock::now();
    auto deadline = start + LockWaitLimit;
    auto interval = std::chrono::milliseconds(1);
    bool noticed = false;
    for (;;) {
        if (fcntl(fd, F_SETLK, &lock) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EACCES && errno != EAGAIN) return errno;
        auto now = std::chrono::steady_clock::now();
        if (!noticed && notice && now - start >= LockWaitNoticeDelay) {
            notice(file);
            noticed = true;
        }
        if (now >= deadline) return -1;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(interval, deadline - now));
        BackendBusy();  // the terminal shows the notice, and a signal is acted on, during the wait
        interval = std::min(interval * 2, std::chrono::milliseconds(20));
    }
}

DoorResult Failure(const std::string& file, const char* operation, int error) {
    return DoorFailure(file, operation, error);
}

DoorResult TimedOut(const std::string& file) {
    DoorResult result = DoorFailure(file, "lock", EAGAIN);
    result.LockTimedOut = true;
    return result;
}

enum class Locking { Held, Again, Failed };

// Locks a door file just opened non-blocking: a regular file, read blocking from
// now on, the lock waited for, and `checked` still naming it once locked (else
// Again, to open what the path names now). On Again or Failed `fd` is closed.
// `held` is the file as it is under the lock.
Locking LockOpened(int fd, const std::string& checked, const std::string& file, short type,
                   const LockWaitNotice& notice, struct stat& held, DoorResult& failure) {
    if (fstat(fd, &held) != 0 || NotRegularError(held.st_mode) != 0) {
        int error = NotRegularError(held.st_mode);
        close(fd);
        failure = Failure(file, "open", error ? error : EIO);
        return Locking::Failed;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (int locked = TakeLock(fd, type, file, notice)) {
        close(fd);
        failure = locked < 0 ? TimedOut(file) : Failure(file, "lock", locked);
        return Locking::Failed;
    }
    struct stat named {};
    if (stat(checked.c_str(), &named) != 0 || !SameFile(named, held)) {
        close(fd);
        return Locking::Again;
    }
    fstat(fd, &held);
    return Locking::Held;
}

// Reads the lines of the locked descriptor from its start; the errno of a failure or 0.
int ReadLines(int fd, const std::string& file, std::vector<std::string>& lines, size_t keep, size_t max_lines,
              const DoorLineFilter& filter) {
    lines.clear();
    if (lseek(fd, 0, SEEK_SET) < 0) return errno;
    LineReader reader;
    AttachLineReader(reader, fd, file);
    std::string line;
    while (lines.size() < max_lines && ReadLine(reader, line, keep))
        if (!filter || filter(line)) lines.push_back(line);
    int error = reader.Error;
    CloseLineReader(reader);
    return error;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string data;
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    data.reserve(size);
    for (const std::string& line : lines) {
        data += line;
        data += "\r\n";
    }
    return data;
}

int WriteAll(int fd, const std::string& data, off_t offset) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = pwrite(fd, data.data() + done, data.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Rewrites the locked file itself: keeps every hard link and the owner, at the
// price of a partly written file should the machine stop in the middle.
int WriteInPlace(int fd, const std::string& data) {
    if (int error = TakeFileFault(FileStep::Write)) return error;
    // Room for the longer content first, so a full disk stops the save before
    // a single old byte is overwritten.
    struct stat before {};
    if (fstat(fd, &before) != 0) return errno;
    if (static_cast<off_t>(data.size()) > before.st_size) {
        int error = posix_fallocate(fd, 0, static_cast<off_t>(data.size()));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            if (ftruncate(fd, before.st_size) != 0) return errno;
            return error;
        }
    }
    if (int error = WriteAll(fd, data, 0)) return error;
    if (ftruncate(fd, static_cast<off_t>(data.size())) != 0) return errno;
    if (int error = TakeFileFault(FileStep::Sync)) return error;
    if (fsync(fd) != 0) return errno;
    return 0;
}

void SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // some file systems cannot; the rename itself is then all there is
    close(fd);
}

enum class Replaced { Done, NeedsInPlace };

// Writes a temporary file beside the target with the target's mode, owner and
// group and renames it over the target. NeedsInPlace when the owner or group
// cannot be given to the new file (another user's file, not running as root),
// or when the directory refuses the temporary file for lack of rights.
Replaced ReplaceByRename(const std::string& target, const struct stat& held, const std::string& data, int& error) {
    error = 0;
    RemoveStaleDoorTemporaries(target);
    std::string temporary = DoorTemporaryPattern(target);
    int fd = -1;
    if ((error = TakeFileFault(FileStep::Open)) != 0) return Replaced::Done;
    fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        // A directory the user may not write, holding a file the user may
        // (checked before): the file itself is rewritten.
        if (errno == EACCES || errno == EPERM) return Replaced::NeedsInPlace;
        error = errno;
        return Replaced::Done;
    }
    auto discard = [&](int failure) {
        if (fd >= 0) close(fd);
        unlink(temporary.c_str());
        error = failure;
        return Replaced::Done;
    };
    struct stat made {};
    if (fstat(fd, &made) != 0) return discard(errno);
    if ((made.st_uid != held.st_uid || made.st_gid != held.st_gid) && fchown(fd, held.st_uid, held.st_gid) != 0) {
        discard(0);
        return Replaced::NeedsInPlace;
    }
    // After the owner: a change of owner clears the set-id bits.
    if (fchmod(fd, held.st_mode & 07777) != 0) return discard(errno);
    if (int failure = TakeFileFault(FileStep::Write)) return discard(failure);
    if (int failure = WriteAll(fd, data, 0)) return discard(failure);
    if (int failure = TakeFileFault(FileStep::Sync)) return discard(failure);
    if (fsync(fd) != 0) return discard(errno);
    int closed = close(fd);
    fd = -1;
    if (closed != 0) return discard(errno);
    int failure = TakeFileFault(FileStep::Rename);
    if (failure == 0 && rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
    if (failure) return discard(failure);
    SyncDirectory(DirectoryOf(target));
    return Replaced::Done;
}

}  // namespace

void SetDoorLockWait(std::chrono::milliseconds limit) { LockWaitLimit = limit; }

std::string DoorTemporaryPattern(const std::string& target) {
    return InDirectory(DirectoryOf(target), "." + BaseOf(target) + ".bvconfig." + HostName() + "." +
                                                std::to_string(getpid()) + ".XXXXXX");
}

void RemoveStaleDoorTemporaries(const std::string& target) {
    std::string directory = DirectoryOf(target);
    DIR* folder = opendir(directory.c_str());
    if (!folder) return;
    const std::string prefix = "." + BaseOf(target) + ".bvconfig." + HostName() + ".";
    while (dirent* entry = readdir(folder)) {
        std::string_view name = entry->d_name;
        // PREFIX PID . six characters of mkstemp
        if (name.size() < prefix.size() + 8 || name.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = name.substr(prefix.size());
        if (rest[rest.size() - 7] != '.') continue;
        std::string_view digits = rest.substr(0, rest.size() - 7);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        pid_t pid = static_cast<pid_t>(std::atol(std::string(digits).c_str()));
        if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::string path = InDirectory(directory, std::string(name));
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
    }
    closedir(folder);
}

DoorResult ReadDoorFile(std::string_view name, std::vector<std::string>& lines, size_t keep, size_t max_lines,
                        const LockWaitNotice& notice) {
    return ReadDoorFile(name, lines, keep, max_lines, nullptr, notice);
}

DoorResult UpdateDoorFile(std::string_view name, const std::function<bool(std::vector<std::string>& lines)>& change,
                          size_t keep, size_t max_lines, const LockWaitNotice& notice) {
    return UpdateDoorFile(name, change, keep, max_lines, nullptr, notice);
}

DoorResult ReadDoorFile(std::string_view name, std::vector<std::string>& lines, size_t keep, size_t max_lines,
                        const DoorLineFilter& filter, const LockWaitNotice& notice) {
    lines.clear();
    const std::string path = DoorFilePath(name);
    for (int attempt = 0; attempt < MaximumAttempts; ++attempt) {
        struct stat named {};
        if (stat(path.c_str(), &named) != 0) {
            if (errno == ENOENT) return {};
            return Failure(path, "open", errno);
        }
        if (int error = NotRegularError(named.st_mode)) return Failure(path, "open", error);
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            return Failure(path, "open", errno);
        }
        struct stat held {};
        DoorResult failure;
        Locking locking = LockOpened(fd, path, path, F_RDLCK, notice, held, failure);
        if (locking == Locking::Failed) return failure;
        if (locking == Locking::Again) continue;
        int error = ReadLines(fd, path, lines, keep, max_lines, filter);
        close(fd);
        if (error) {
            lines.clear();
            return Failure(path, "read", error);
        }
        return {};
    }
    return Failure(path, "lock", EAGAIN);
}

DoorResult UpdateDoorFile(std::string_view name, const std::function<bool(std::vector<std::string>& lines)>& change,
                          size_t keep, size_t max_lines, const DoorLineFilter& filter, const LockWaitNotice& notice) {
    const std::string path = DoorFilePath(name);
    for (int attempt = 0; attempt < MaximumAttempts; ++attempt) {
        std::string target;
        if (!ResolveLinks(path, target)) return Failure(path, "open", errno);
        struct stat named {};
        bool exists = stat(target.c_str(), &named) == 0;
        if (!exists && errno != ENOENT) return Failure(path, "open", errno);
        if (exists) {
            if (int error = NotRegularError(named.st_mode)) return Failure(path, "open", error);
            // The rename would need only the directory's rights; the file's own decide.
            if (faccessat(AT_FDCWD, target.c_str(), R_OK | W_OK, AT_EACCESS) != 0) return Failure(path, "write", errno);
        }
        int flags = O_RDWR | O_NONBLOCK | O_CLOEXEC | (exists ? 0 : O_CREAT | O_EXCL);
        int fd = open(target.c_str(), flags, 0666);
        if (fd < 0) {
            if (errno == ENOENT || errno == EEXIST) continue;  // replaced or created meanwhile
            return Failure(path, "write", errno);
        }
        struct stat held {};
        DoorResult failure;
        Locking locking = LockOpened(fd, target, path, F_WRLCK, notice, held, failure);
        if (locking == Locking::Failed) return failure;
        if (locking == Locking::Again) continue;
        std::vector<std::string> lines;
        if (int error = ReadLines(fd, path, lines, keep, max_lines, filter)) {
            close(fd);
            return Failure(path, "read", error);
        }
        if (!change(lines)) {
            // A file this call created for its lock and nobody wrote goes again.
            if (!exists && fstat(fd, &held) == 0 && held.st_size == 0) unlink(target.c_str());
            close(fd);
            return {};
        }
        const std::string data = JoinLines(lines);
        int error = 0;
        if (held.st_nlink > 1 || ReplaceByRename(target, held, data, error) == Replaced::NeedsInPlace)
            error = WriteInPlace(fd, data);
        close(fd);  // releases the lock, after the new content is on disk
        if (error) return Failure(path, "write", error);
        return {};
    }
    return Failure(path, "lock", EAGAIN);
}
