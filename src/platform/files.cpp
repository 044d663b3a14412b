#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/backend.h"
#include "platform/program_end.h"

namespace {

std::optional<int> Faults[5];

int InjectedError(FileStep step) { return TakeFileFault(step); }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string DoorFilePath(std::string_view name) {
    std::string wanted(name);
    if (wanted.empty() || wanted.find('/') != std::string::npos) return wanted;
    DIR* directory = opendir(".");
    if (!directory) return wanted;
    std::string found = wanted;
    bool exact = false;
    while (dirent* entry = readdir(directory)) {
        std::string_view candidate = entry->d_name;
        if (candidate == wanted) {
            exact = true;
            break;
        }
        if (found == wanted && SameIgnoringCase(candidate, wanted)) found = candidate;
    }
    closedir(directory);
    return exact ? wanted : found;
}

FileProbe ProbeFile(std::string_view path) {
    struct stat info {};
    FileProbe probe;
    if (stat(std::string(path).c_str(), &info) != 0) return probe;
    probe.Exists = true;
    probe.Regular = S_ISREG(info.st_mode);
    probe.Length = info.st_size;
    return probe;
}

namespace {

// Whether the program would create the file again as it is: its owner and group
// the effective ones and its mode what a new file gets. Another user's file, or
// rights set by hand, would be lost with a delete.
bool RecreatedAlike(const struct stat& info) {
    mode_t mask = umask(0);
    umask(mask);
    return info.st_uid == geteuid() && info.st_gid == getegid() && (info.st_mode & 07777) == (0666 & ~mask);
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
    // Deleted only while no other program holds it and it is still this empty file.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    struct flock lock {};
    lock.l_type = F_WRLCK;  // asks whether any other program holds any lock on it
    lock.l_whence = SEEK_SET;
    struct stat held {};
    bool unused = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK && fstat(fd, &held) == 0 &&
                  held.st_ino == info.st_ino && held.st_dev == info.st_dev && held.st_size == 0;
    int error = 0;
    if (unused) {
        step = "delete";
        error = InjectedError(FileStep::Remove);
        if (error == 0 && unlink(path.c_str()) != 0 && errno != ENOENT) error = errno;
    }
    close(fd);
    return error;
}

bool DoorFileHasContent(std::string_view name) {
    bool has_content = false;
    const char* action = "open";
    if (int error = TestDoorFile(name, has_content, &action)) FailFile(action, DoorFilePath(name), error);
    return has_content;
}

void DeleteDoorFile(std::string_view name) {
    std::string path = DoorFilePath(name);
    int error = InjectedError(FileStep::Remove);
    if (error == 0 && unlink(path.c_str()) == 0) return;
    if (error == 0) error = errno;
    if (error == ENOENT) return;
    FailFile("delete", path, error);
}

void InjectFileFault(FileStep step, int error_number) { Faults[static_cast<int>(step)] = error_number; }

int TakeFileFault(FileStep step) {
    auto& fault = Faults[static_cast<int>(step)];
    if (!fault) return 0;
    int error = *fault;
    fault.reset();
    return error;
}

void ClearFileFaults() {
    for (auto& fault : Faults) fault.reset();
}
