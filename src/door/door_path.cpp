/*
 * Follows the symbolic links of a door file's path one readlink at a time, so that each link's
 * owner is on record before the file is opened. ResolveDoorPath fills the DoorPath, UntrustedLink
 * judges its links once the file's owner is known, and UntrustedLinkText words a refusal.
 */
#include "door/door_path.h"

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int MaximumLinkHops = 40;

std::string UserText(uid_t uid) {
    std::string text;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) text = std::string(found->pw_name) + " ";
    return text + "(uid " + std::to_string(uid) + ")";
}

std::string OwnerName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
    return "uid " + std::to_string(uid);
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InDirectory(const std::string& directory, const std::string& name) {
    if (directory == ".") return name;
    if (directory == "/") return "/" + name;
    return directory + "/" + name;
}

bool ResolveDoorPath(const std::string& named, DoorPath& path) {
    path = DoorPath{};
    path.Named = named;
    path.Target = named;
    // Each pass follows one link and the last pass must find something else: 39 links resolve, 40
    // end in ELOOP.
    for (int hop = 0; hop < MaximumLinkHops; ++hop) {
        struct stat info {};
        // A target that is missing or cannot be looked at also ends the chain with true, which
        // lets a transaction create the file.
        if (lstat(path.Target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char buffer[PATH_MAX];
        ssize_t length = readlink(path.Target.c_str(), buffer, sizeof buffer - 1);
        if (length <= 0) return true;  // the open that follows reports why
        path.Links.push_back({path.Target, info.st_uid});
        std::string next(buffer, static_cast<size_t>(length));
        // A relative link counts from the link's own directory: "../common.cfg" in
        // "nodes/3/BRIVELLE.CFG" gives "nodes/3/../common.cfg".
        path.Target = next.front() == '/' ? next : InDirectory(DirectoryOf(path.Target), next);
    }
    errno = ELOOP;
    return false;
}

const DoorLink* UntrustedLink(const DoorPath& path, bool exists, uid_t file_owner) {
    const uid_t user = geteuid();
    for (const DoorLink& link : path.Links) {
        if (link.Owner == user || link.Owner == 0) continue;
        // For user 1000, a link owned by 2000 passes to a file of 2000 but not to one of root.
        if (exists && link.Owner == file_owner) continue;
        return &link;
    }
    return nullptr;
}

std::string UntrustedLinkText(const DoorLink& link, bool exists, uid_t file_owner) {
    return "a link owned by " + UserText(link.Owner) + " to " +
           (exists ? "a file owned by " + OwnerName(file_owner) : std::string("a file that does not exist yet"));
}
