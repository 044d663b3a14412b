// Where a door file's path leads, walked one name at a time from the current
// directory: every symbolic link on the way (the directories' too), each with
// its owner, the directory that holds the file finally named, opened once, and
// the file's name in it. A link is followed only when it belongs to the user
// running the program, to root, or to the owner of what the path finally names,
// so the door's user can never make root rewrite a file of root's; a file with
// other hard links is refused where someone who may not write it could have
// made them. Everything a transaction does to the file and its journal is done
// relative to the directory opened here, so a directory swapped meanwhile steers
// nothing.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/owned_descriptor.h"

struct DoorLink {
    std::string Path;  // the link, as reached from the name the sysop knows
    uid_t Owner = 0;
};

struct DoorPath {
    std::string Named;            // as the sysop knows it
    std::string Target;           // the file finally named, as a path (it may not exist yet)
    std::vector<DoorLink> Links;  // every link followed, in order
    OwnedDescriptor Directory;     // the directory that holds Target
    std::string Base;             // Target's name in Directory
};

// Walks the path, opening each directory with O_NOFOLLOW relative to the one
// before; false with errno (ELOOP for links that do not end, ENOENT or ENOTDIR
// for a directory on the way that is not there).
bool OpenDoorPath(const std::string& named, DoorPath& path);
// The same for a directory itself (the door directory given with -d): Directory
// is the directory the path names, Base empty.
bool OpenDoorDirectoryPath(const std::string& named, DoorPath& path);

// The first link that may not lead to what is owned by `owner` (or, with
// `exists` false, to a file yet to be made), or null.
const DoorLink* UntrustedLink(const DoorPath& path, bool exists, uid_t owner);
// "a link owned by door (uid 2000) to a file owned by root"
std::string UntrustedLinkText(const DoorLink& link, bool exists, uid_t owner, const char* what = "file");

// Whether the user `uid` could write `file` anyway: the user running the
// program, root, or the file's owner. The group form: whoever holds the file's
// group where the file lets its group write, or anyone where it lets everyone.
bool UserCouldWrite(uid_t uid, const struct stat& file);
bool GroupCouldWrite(gid_t gid, const struct stat& file);
// For a file with more than one hard link: why its directory (`directory`) lets
// someone who may not write the file have made the other links ("door (uid
// 2000)", "group staff", "everyone"), or "" when only those who may could.
std::string HardLinkPlanter(const struct stat& directory, const struct stat& file);
// "a file owned by root (uid 0) with 2 hard links, in a directory door (uid 2000) may write"
std::string HardLinkText(const struct stat& file, const std::string& planter);

std::string DirectoryOf(const std::string& path);
std::string BaseOf(const std::string& path);
std::string InDirectory(const std::string& directory, const std::string& name);
