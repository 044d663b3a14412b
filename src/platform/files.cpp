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

constexpr size_t ReadChunk = 64 * 1024;

std::optional<int> Faults[static_cast<int>(FileStep::Count)];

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

// Where the first CR or LF lies, or `available`. Searched a block at a time with
// memchr: a large file is read at memory speed, and a file of CR-only line ends
// is not searched to the end of the buffer for an LF at every line.
size_t LineEndIn(const char* begin, size_t available) {
    constexpr size_t Block = 256;
    for (size_t at = 0; at < available; at += Block) {
        size_t size = std::min(Block, available - at);
        const char* block = begin + at;
        const void* lf = std::memchr(block, '\n', size);
        size_t limit = lf ? static_cast<size_t>(static_cast<const char*>(lf) - block) : size;
        const void* cr = std::memchr(block, '\r', limit);
        if (cr) return at + static_cast<size_t>(static_cast<const char*>(cr) - block);
        if (lf) return at + limit;
    }
    return available;
}

bool Refill(LineReader& reader) {
    if (reader.SourceDone) return false;
    if (reader.Start == reader.End) reader.Start = reader.End = 0;
    // A long read (a huge file, a slow network file system) shows what was drawn before it.
    BackendRefresh();
    for (;;) {
        ssize_t n = read(reader.Descriptor, reader.Buffer.data() + reader.End, reader.Buffer.size() - reader.End);
        if (n > 0) {
            reader.End += static_cast<size_t>(n);
            return true;
        }
        if (n == 0) {
            reader.SourceDone = true;
            return false;
        }
        if (errno == EINTR) continue;
        if (reader.EndOnError) FailFile("read", reader.Name, errno);
        reader.Error = errno;
        reader.SourceDone = true;
        return false;
    }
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

int OpenLineReader(LineReader& reader, std::string_view path) {
    CloseLineReader(reader);
    reader = LineReader{};
    reader.Name = std::string(path);
    if (int error = InjectedError(FileStep::Open)) return error;
    int fd = open(reader.Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        int error = NotRegularError(info.st_mode);
        close(fd);
        return error;
    }
    // Opened non-blocking so a FIFO could not hang the open; a regular file reads normally.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    reader.Descriptor = fd;
    reader.Buffer.resize(ReadChunk);
    return 0;
}

void AttachLineReader(LineReader& reader, int descriptor, std::string_view name) {
    CloseLineReader(reader);
    reader = LineReader{};
    reader.Name = std::string(name);
    reader.Descriptor = descriptor;
    reader.Buffer.resize(ReadChunk);
    reader.EndOnError = false;
    reader.Borrowed = true;
}

bool ReadLine(LineReader& reader, std::string& line, size_t keep) {
    line.clear();
    if (reader.Descriptor < 0) return false;
    if (reader.Start == reader.End && !Refill(reader)) return false;
    if (reader.SkipLineFeed) {
        reader.SkipLineFeed = false;
        if (reader.Buffer[reader.Start] == '\n') {
            ++reader.Start;
            ++reader.Consumed;
            if (reader.Start == reader.End && !Refill(reader)) return false;
        }
    }
    for (;;) {
        const char* begin = reader.Buffer.data() + reader.Start;
        size_t available = reader.End - reader.Start;
        size_t length = LineEndIn(begin, available);
        if (line.size() < keep) line.append(begin, std::min(length, keep - line.size()));
        reader.Start += length;
        reader.Consumed += length;
        if (length < available) {
            char end = reader.Buffer[reader.Start];
            ++reader.Start;
            ++reader.Consumed;
            if (end == '\r') {
                if (reader.Start == reader.End) Refill(reader);
                if (reader.Start < reader.End) {
                    if (reader.Buffer[reader.Start] == '\n') {
                        ++reader.Start;
                        ++reader.Consumed;
                    }
                } else if (!reader.SourceDone) {
                    reader.SkipLineFeed = true;
                }
            }
            return true;
        }
        if (!Refill(reader)) return true;  // the last line has no line end
    }
}

bool RefillLineReader(LineReader& reader) { return Refill(reader); }

void CloseLineReader(LineReader& reader) {
    if (reader.Descriptor >= 0 && !reader.Borrowed) close(reader.Descriptor);
    reader.Descriptor = -1;
    reader.Buffer.clear();
    reader.Buffer.shrink_to_fit();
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
