// The door's files in the current directory, as DOS kept them: names matched
// ignoring case, text lines ended by CR LF. Their locked rewrites and the
// existence test are door/door_file's.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_errors.h"

// The existing directory entry whose name equals `name` ignoring case, or `name`
// itself when there is none (a new file takes the name the program uses).
// Names that hold a path are taken as they are.
std::string DoorFilePath(std::string_view name);

struct FileProbe {
    bool Exists = false;
    bool Regular = false;
    std::int64_t Length = 0;
};
// Looks without opening or creating anything.
FileProbe ProbeFile(std::string_view path);


// Reads text lines up to CR LF, LF or CR, keeping only as much of each line as
// its consumer asks for, so a line of a gigabyte costs no more than a short one.
struct LineReader {
    int Descriptor = -1;
    std::string Name;
    std::vector<char> Buffer;
    size_t Start = 0;
    size_t End = 0;
    bool SourceDone = false;
    bool SkipLineFeed = false;       // a CR ended the last line; an LF right after it belongs to it
    std::uint64_t Consumed = 0;      // bytes of the lines returned so far, line ends included
    bool EndOnError = true;          // a read error ends the program; else it is kept in Error
    int Error = 0;
    bool Borrowed = false;           // the descriptor is the caller's: closing the reader keeps it open
};

// Opens for reading; returns the errno of a failure (0 on success).
int OpenLineReader(LineReader& reader, std::string_view path);
// Reads a descriptor the caller opened and keeps (and closes), from its current
// offset; a read error ends the lines and stays in Error.
void AttachLineReader(LineReader& reader, int descriptor, std::string_view name);
// The next line, cut to its first `keep` bytes; false at the end of the file.
// A read error ends the program with an error report (or, with EndOnError
// false, ends the lines and stays in Error).
bool ReadLine(LineReader& reader, std::string& line, size_t keep);
void CloseLineReader(LineReader& reader);
// For a reader that scans the buffer in place: once every byte in it has been
// taken (Start == End), reads the next stretch of the file into it; false at the end.
bool RefillLineReader(LineReader& reader);

// Test hook: the next file operation of this kind fails with this errno.
enum class FileStep { Open, Write, Truncate, Sync, Remove, Count };
void InjectFileFault(FileStep step, int error_number);
void ClearFileFaults();
// Consumes the injected fault of this step: its errno, or 0 when none is set.
int TakeFileFault(FileStep step);
