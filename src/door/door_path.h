// Where a door file's path leads: the symbolic links of a chain, each with its
// owner, and the file finally named. A link is followed only when it belongs
// to the user running the program, to root, or to the owner of the file it
// leads to, so the door's user can never make root rewrite a file of root's.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct DoorLink {
    std::string Path;  // the link, as reached from the name the sysop knows
    uid_t Owner = 0;
};

struct DoorPath {
    std::string Named;             // as the sysop knows it
    std::string Target;            // the file finally named (it may not exist yet)
    std::vector<DoorLink> Links;   // every link of the chain, in order
};

// Follows the chain; false (errno ELOOP) for a chain that does not end.
bool ResolveDoorPath(const std::string& named, DoorPath& path);

// The first link that may not lead to a file owned by `file_owner` (or, with
// `exists` false, to a file yet to be made), or null.
const DoorLink* UntrustedLink(const DoorPath& path, bool exists, uid_t file_owner);

// "a link owned by door (uid 2000) to a file owned by root"
std::string UntrustedLinkText(const DoorLink& link, bool exists, uid_t file_owner);

std::string DirectoryOf(const std::string& path);
std::string BaseOf(const std::string& path);
std::string InDirectory(const std::string& directory, const std::string& name);
