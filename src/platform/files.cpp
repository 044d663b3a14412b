/*
 * Resolves names against the current directory, and reads and writes through descriptors that the
 * caller opened and goes on owning. The transfers use pread and pwrite, so they neither use nor
 * move the descriptor's own offset, and each loops until a partial or interrupted transfer is made
 * up.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/owned_descriptor.h"
#include "textscan/letter_case.h"

std::string DoorFilePath(std::string_view name) {
    std::string wanted(name);
    if (wanted.empty() || wanted.find('/') != std::string::npos) return wanted;
    OwnedDirectory directory{opendir(".")};
    if (!directory) return wanted;
    std::string found = wanted;
    bool exact = false;
    while (dirent* entry = readdir(directory.get())) {
        std::string_view candidate = entry->d_name;
        if (candidate == wanted) {
            exact = true;
            break;
        }
        // Keeps the first entry that differs only in case while the scan goes on for an exact one:
        // asked for door.cfg with DOOR.CFG listed first, a door.cfg further on still wins.
        if (found == wanted && SameIgnoringCase(candidate, wanted)) found = candidate;
    }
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

int ReadFileStart(int fd, std::uint64_t length, std::string& bytes) {
    bytes.assign(static_cast<size_t>(length), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.resize(done);
            return errno;
        }
        // The file may be shorter than `length`: asked for 100 bytes of a 60-byte file, the loop
        // stops here and the string is cut to 60, so none of the zeros it was filled with are
        // returned.
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return 0;
}

int WriteFileAt(int fd, const char* data, size_t size, std::uint64_t offset) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
