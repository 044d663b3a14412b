// A door directory must look like one. A command that reads a door file that
// is not there, or would make one, first asks whether the directory the file
// would be in holds any of the door's files: in a typo, or on the empty mount
// point of a network mount that has dropped, it would otherwise read defaults
// or make a new file, and succeed. The console keeps the DOS program's way and
// makes its files wherever it is started.
#pragma once
#include <string>
#include <string_view>

#include "door/automessage_post.h"
#include "door/door_settings_record.h"

inline constexpr const char* BacklogFileName = "BRIVELLE.LOG";
inline constexpr const char* SysopMessagesFileName = "BRIVELLE.MSG";
// The door's own files, matched ignoring case.
inline constexpr const char* DoorFileNames[] = {ConfigFileName, AutoMessageFileName, BacklogFileName,
                                                SysopMessagesFileName};

struct DoorFileSearch {
    bool Found = true;      // the file is there, or the directory it would be in holds a door file
    std::string Directory;  // where it would be made: "." or where its links lead
    int Error = 0;          // the errno of that directory where it could not be read
};

// Looks for the door file `name` and, where it is missing, for any door file
// in the directory it would be made in, its links followed. Nothing is opened
// for writing, nothing made. A chain of links that does not end is left to
// the transaction to report.
DoorFileSearch FindDoorFile(std::string_view name);
