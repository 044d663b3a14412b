// The rewrite of a locked door file in place, the way the door rewrites it:
// journal first, room reserved, the new content from offset 0, the old tail
// cut, flushed, journal removed. The file stays (links, owner, mode, ACLs and
// extended attributes with it), and a failure at any step puts the old
// content back before it is reported, so failed always means unchanged.
#pragma once
#include <sys/stat.h>

#include <string>

struct DoorRewrite {
    int Descriptor = -1;        // open for writing, under the exclusive lock
    std::string Target;         // the file itself (links followed)
    struct stat Held {};        // as it is under the lock
    std::string Old;            // its content, or (OldWhole false) its first bytes
    bool OldWhole = true;
    std::string New;
};

struct DoorRewritten {
    int Error = 0;               // 0: the new content is on disk
    const char* Step = "write";  // the step that failed
    bool Restored = true;        // after a failure: the old content is back
};

DoorRewritten RewriteDoorFile(const DoorRewrite& rewrite);

// Finishes a rewrite a dead writer left: the new content from offset 0, the
// rest cut, flushed. 0 or the errno.
int FinishDoorRewrite(int descriptor, const std::string& content);
