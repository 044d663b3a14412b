// The door's files in the current directory, as DOS kept them: names matched
// ignoring case (their lines are read by platform/line_reader). Their locked
// rewrites and the existence test are door/door_file's.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_errors.h"
#include "platform/file_faults.h"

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


// Reads up to `length` bytes of `fd` from offset 0 into `bytes` (fewer at the
// end of the file); 0, or the errno of a failed read.
int ReadFileStart(int fd, std::uint64_t length, std::string& bytes);
// Writes all `size` bytes at `offset`, however many calls it takes; 0, or the
// errno of a failed write.
int WriteFileAt(int fd, const char* data, size_t size, std::uint64_t offset);
// Whether two stats are of one file (device and inode).
bool SameFile(const struct stat& a, const struct stat& b);
