#include "door/door_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "door/door_path.h"
#include "platform/files.h"

namespace {

DoorResult Checked(const std::string& named, bool enter) {
    DoorPath path;
    if (!OpenDoorDirectoryPath(named, path)) return DoorFailure(named, "open", errno);
    struct stat directory {};
    if (fstat(path.Directory.Get(), &directory) != 0) return DoorFailure(named, "open", errno);
    if (const DoorLink* link = UntrustedLink(path, true, directory.st_uid)) {
        DoorResult refused = DoorFailure(link->Path, "follow", EPERM);
        refused.Detail = UntrustedLinkText(*link, true, directory.st_uid, "directory");
        return refused;
    }
    if (enter && fchdir(path.Directory.Get()) != 0) return DoorFailure(named, "open", errno);
    return {};
}

}  // namespace

DoorResult EnterDoorDirectory(const std::string& directory) {
    if (!directory.empty()) return Checked(directory, true);
    // The shell's way here, when it is still the way to this directory.
    const char* shell_path = std::getenv("PWD");
    struct stat named {}, here {};
    if (!shell_path || shell_path[0] != '/' || stat(shell_path, &named) != 0 || stat(".", &here) != 0 ||
        !SameFile(named, here))
        return {};
    // Only a link that may not be followed refuses it: the directory itself is open already.
    DoorResult checked = Checked(shell_path, false);
    return checked.Operation == "follow" ? checked : DoorResult{};
}
