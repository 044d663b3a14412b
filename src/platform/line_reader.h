// Text lines of a file, read a buffer at a time: up to CR LF, LF or CR, keeping
// only as much of each line as its consumer asks for, so a line of a gigabyte
// costs no more than a short one. A consumer that scans the buffer in place
// (the viewer) reads its bytes, takes them and asks for the next stretch.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/owned_descriptor.h"

struct LineReader {
    int Descriptor = -1;             // what is read: Owned's, or the caller's when Borrowed
    OwnedDescriptor Owned;           // closed with the reader, however its reading ends
    std::string Name;
    std::vector<char> Buffer;
    size_t Start = 0;
    size_t End = 0;
    bool SourceDone = false;
    std::uint64_t Consumed = 0;      // bytes of the lines returned so far, line ends included
    bool EndOnError = true;          // a read error ends the program; else it is kept in Error
    int Error = 0;
    bool Borrowed = false;           // the descriptor is the caller's: closing the reader keeps it open
    size_t Chunk = 0;                // a read fills at most this much of the buffer
};

// How many bytes a read fills at most unless the opener asks for more (a door
// file's lines come in a read or two; the viewer asks for its own), and how
// many past the buffered bytes may be read (what they hold means nothing), so
// a scan takes whole vectors.
inline constexpr size_t LineReaderChunk = 16 * 1024;
inline constexpr size_t LineReaderSlack = 256;

// Opens for reading, `chunk` bytes a read at most; returns the errno of a
// failure (0 on success).
int OpenLineReader(LineReader& reader, std::string_view path, size_t chunk = LineReaderChunk);
// Reads a descriptor the caller opened and keeps (and closes), from its current
// offset, `chunk` bytes a read at most; a read error ends the lines and stays in Error.
void AttachLineReader(LineReader& reader, int descriptor, std::string_view name, size_t chunk = LineReaderChunk);
// The next line, cut to its first `limit` bytes; false at the end of the file.
// A read error ends the program with an error report (or, with EndOnError
// false, ends the lines and stays in Error).
bool ReadLine(LineReader& reader, std::string& line, size_t limit);
void CloseLineReader(LineReader& reader);
bool LineReaderIsOpen(const LineReader& reader);

// For a consumer that scans the buffer in place: the bytes read and not yet
// taken, LineReaderSlack more readable after them.
const char* UntakenBytes(const LineReader& reader);
size_t UntakenLength(const LineReader& reader);
// Takes `count` of the untaken bytes (counted in Consumed).
void TakeBytes(LineReader& reader, size_t count);
// Once every byte read has been taken, reads the next stretch of the file;
// false at the end (or after a read error, as ReadLine).
bool RefillLineReader(LineReader& reader);
// The file's length now (it may grow or shrink while it is read), or -1.
std::int64_t LineReaderFileLength(const LineReader& reader);
