// The door's files in the current directory, as DOS kept them: names matched
// ignoring case, text lines ended by CR LF, and (unlike DOS) every rewrite made
// atomic, so a crash, a full disk or a kill never leaves a half-written file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The DOS existence test of the door's own files: true when the file holds
// something; an empty file is deleted; a missing one stays missing. A name that
// is not a readable regular file ends the program with an error report.
bool DoorFileHasContent(std::string_view name);

void DeleteDoorFile(std::string_view name);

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
};

// Opens for reading; returns the errno of a failure (0 on success).
int OpenLineReader(LineReader& reader, std::string_view path);
// The next line, cut to its first `keep` bytes; false at the end of the file.
// A read error ends the program with an error report.
bool ReadLine(LineReader& reader, std::string& line, size_t keep);
void CloseLineReader(LineReader& reader);

// Replaces the file with these lines, each ended by CR LF: written to a temporary
// file beside it, flushed to disk and renamed over the old one.
void ReplaceFileLines(std::string_view name, const std::vector<std::string>& lines);

// Test hook: the next file operation of this kind fails with this errno.
enum class FileStep { Open, Write, Sync, Rename, Remove };
void InjectFileFault(FileStep step, int error_number);
void ClearFileFaults();
