/*
 * Cuts a descriptor's bytes into lines through one fixed buffer. Bytes from Start to End are read
 * but not yet taken; TakeBytes moves Start up, and Refill adds bytes at End. ReadLine drives both
 * for line consumers, while an in-place scanner calls UntakenBytes, TakeBytes and RefillLineReader
 * in that order. A reader must be opened or attached first; until then its Descriptor is -1 and it
 * yields no lines.
 */
#include "platform/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/backend.h"
#include "platform/file_errors.h"
#include "platform/file_faults.h"
#include "platform/program_end.h"
#include "textscan/line_end.h"

namespace {

// Room for a chunk and the slack after it, which reads never fill.
void MakeBuffer(LineReader& reader, size_t chunk) {
    reader.Chunk = chunk;
    reader.Buffer.assign(chunk + LineReaderSlack, 0);
}

// Emptied buffers are filled again from the front; otherwise the read goes after the untaken
// bytes, in what is left of Chunk. SourceDone is final: after the end or a kept error the
// descriptor is not read again.
bool Refill(LineReader& reader) {
    if (reader.SourceDone) return false;
    if (reader.Start == reader.End) reader.Start = reader.End = 0;
    // A long read (a huge file, a slow network file system) shows what was drawn before it.
    BackendRefresh();
    for (;;) {
        ssize_t n = read(reader.Descriptor, reader.Buffer.data() + reader.End, reader.Chunk - reader.End);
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

int OpenLineReader(LineReader& reader, std::string_view path, size_t chunk) {
    CloseLineReader(reader);
    // Resets every field, EndOnError included, so a caller that wants errors kept must clear it
    // after opening.
    reader = LineReader{};
    reader.Name = std::string(path);
    if (int error = TakeFileFault(FileStep::Open)) return error;
    OwnedDescriptor fd(open(reader.Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.IsOpen()) return errno;
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return NotRegularError(info.st_mode);
    // Opened non-blocking so a FIFO could not hang the open; a regular file reads normally.
    fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    // Copied before the move, which leaves `fd` holding -1. On the earlier returns `fd` closes the
    // file itself.
    reader.Descriptor = fd.Get();
    reader.Owned = std::move(fd);
    MakeBuffer(reader, chunk);
    return 0;
}

void AttachLineReader(LineReader& reader, int descriptor, std::string_view name, size_t chunk) {
    CloseLineReader(reader);
    reader = LineReader{};
    reader.Name = std::string(name);
    reader.Descriptor = descriptor;
    MakeBuffer(reader, chunk);
    reader.EndOnError = false;
    reader.Borrowed = true;
}

// Bytes past `limit` are taken but not stored: with a limit of 80, a 100-byte line gives 80 bytes
// and the next call still starts at the following line. A line longer than the buffer is gathered
// over several refills. For "A\nB" the calls give "A", then "B", then false; a file that ends in a
// line end yields no extra empty line.
bool ReadLine(LineReader& reader, std::string& line, size_t limit) {
    line.clear();
    if (reader.Descriptor < 0) return false;
    if (reader.Start == reader.End && !Refill(reader)) return false;
    for (;;) {
        const char* begin = reader.Buffer.data() + reader.Start;
        size_t available = reader.End - reader.Start;
        size_t length = static_cast<size_t>(FindLineEnd(begin, begin + available) - begin);
        if (line.size() < limit) line.append(begin, std::min(length, limit - line.size()));
        TakeBytes(reader, length);
        if (length < available) {
            TakeLineEnd([&] { return std::string_view(UntakenBytes(reader), UntakenLength(reader)); },
                        [&](size_t count) { TakeBytes(reader, count); }, [&] { Refill(reader); });
            return true;
        }
        if (!Refill(reader)) return true;  // the last line has no line end
    }
}

void CloseLineReader(LineReader& reader) {
    // A borrowed descriptor was never put in Owned, so this closes nothing for it.
    reader.Owned.Reset();
    reader.Descriptor = -1;
    reader.Buffer.clear();
    reader.Buffer.shrink_to_fit();
}

bool LineReaderIsOpen(const LineReader& reader) { return reader.Descriptor >= 0; }

const char* UntakenBytes(const LineReader& reader) { return reader.Buffer.data() + reader.Start; }

size_t UntakenLength(const LineReader& reader) { return reader.End - reader.Start; }

void TakeBytes(LineReader& reader, size_t count) {
    count = std::min(count, reader.End - reader.Start);
    reader.Start += count;
    reader.Consumed += count;
}

bool RefillLineReader(LineReader& reader) {
    // Refuses while bytes are untaken, so false means the end only once the consumer has taken
    // everything.
    if (reader.Descriptor < 0 || reader.Start != reader.End) return false;
    return Refill(reader);
}

std::int64_t LineReaderFileLength(const LineReader& reader) {
    struct stat info {};
    if (reader.Descriptor < 0 || fstat(reader.Descriptor, &info) != 0) return -1;
    return info.st_size;
}
