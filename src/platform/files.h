// The door's files in the current directory, as DOS kept them: names matched
// ignoring case, the DOS existence test (their lines are read by
// platform/line_reader). Their locked rewrites are door/door_file's.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_errors.h"
#include "platform/line_reader.h"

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


// The DOS existence test of the door's own files: `has_content` is true when the
// file holds something; an empty file is deleted; a missing one stays missing.
// An empty file reached through a symbolic link or with other hard links, or one
// another program holds locked, or one the program could not create again as it
// is (another owner or group than the effective ones, a mode other than 0666
// less the umask), is only taken as holding nothing: deleting it would cut the
// link, pull it from under the other program, or hand the next file to another
// owner (the door's user could no longer write it). Returns the error
// of a name that is not a readable regular file (never opening a FIFO or device
// in a way that blocks), else 0; `action` then names the step ("open", "delete").
int TestDoorFile(std::string_view name, bool& has_content, const char** action = nullptr);
// The same, ending the program with an error report on failure.
bool DoorFileHasContent(std::string_view name);

void DeleteDoorFile(std::string_view name);

// Test hook: the next file operation of this kind fails with this errno.
enum class FileStep { Open, Write, Sync, Rename, Remove };
void InjectFileFault(FileStep step, int error_number);
void ClearFileFaults();
// Consumes the injected fault of this step: its errno, or 0 when none is set.
int TakeFileFault(FileStep step);
