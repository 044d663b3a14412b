/*
 * Walks a path one name at a time through directory descriptors, following symbolic links itself
 * so that the owner of each is recorded, and judges whether those links or extra hard links could
 * come from someone who may not write the file. The walk refuses no link for its owner; it only
 * collects them, and UntrustedLink must be asked afterwards, once the file's owner is known.
 * Failures of the walk are reported through errno, which callers read at once. The text functions
 * word the refusals.
 */
#include "door/door_path.h"

#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

namespace {

constexpr int MaximumLinkHops = 40;

std::string OwnerName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    // An unknown user, or an entry too large for the buffer, falls back to the number, so a
    // refusal can still name someone.
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
    return "uid " + std::to_string(uid);
}

std::string UserText(uid_t uid) {
    std::string name = OwnerName(uid);
    return name.rfind("uid ", 0) == 0 ? "(" + name + ")" : name + " (uid " + std::to_string(uid) + ")";
}

std::string GroupText(gid_t gid) {
    struct group entry {};
    struct group* found = nullptr;
    char buffer[4096];
    if (getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found) return std::string("group ") + found->gr_name;
    return "group " + std::to_string(gid);
}

// Empty parts are dropped: "/a//b/" gives "a" and "b", and the caller has to note the leading
// slash itself. With `front` the parts go ahead of the names still waiting, in their own order, as
// the text of a link must.
void Split(const std::string& path, std::deque<std::string>& names, bool front) {
    std::deque<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (front)
        names.insert(names.begin(), parts.begin(), parts.end());
    else
        names.insert(names.end(), parts.begin(), parts.end());
}

int OpenDirectoryAt(int at, const char* name) {
    int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A directory the user may only pass through is still a step of the way.
    if (fd < 0 && errno == EACCES) fd = openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

// Reads the link `name` in `at` through a descriptor of the link itself, so
// its owner and its text are of one link, whatever is renamed meanwhile.
bool ReadLinkAt(int at, const std::string& name, std::string& text, uid_t& owner) {
    OwnedDescriptor link(openat(at, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!link.IsOpen() || fstat(link.Get(), &info) != 0) return false;
    if (!S_ISLNK(info.st_mode)) {
        errno = EAGAIN;  // replaced meanwhile: the caller looks again
        return false;
    }
    char buffer[PATH_MAX];
    // The empty name makes readlinkat read the link the descriptor stands for. The result has no
    // terminating zero, so only the returned length bounds the text.
    ssize_t length = readlinkat(link.Get(), "", buffer, sizeof buffer - 1);
    if (length <= 0) return false;
    text.assign(buffer, static_cast<size_t>(length));
    owner = info.st_uid;
    return true;
}

std::string Joined(const std::string& at, const std::string& name) { return at.empty() ? name : InDirectory(at, name); }

// The walk: `names` from the current directory (or /), the last one kept as
// Base unless `directory`, which opens it too.
bool Walk(const std::string& named, DoorPath& path, bool directory) {
    path = DoorPath{};
    path.Named = named;
    std::deque<std::string> names;
    Split(named, names, false);
    // A relative path starts with an empty `at`, not ".", so Target reads "sub/file" as the user
    // would write it.
    std::string at = named.empty() || named.front() != '/' ? "" : "/";
    path.Directory.Reset(OpenDirectoryAt(AT_FDCWD, at.empty() ? "." : "/"));
    if (!path.Directory.IsOpen()) return false;
    int hops = 0;
    while (!names.empty()) {
        std::string name = names.front();
        names.pop_front();
        if (name == ".") continue;
        // Worked out anew for each name, because a link in the last place puts its own names into
        // the queue and one of those becomes the last.
        const bool last = names.empty() && !directory;
        struct stat info {};
        bool exists = fstatat(path.Directory.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        // A missing name goes on: as the last one it is a file still to be created, and as a
        // directory its open below fails with ENOENT.
        if (!exists && errno != ENOENT) return false;
        if (exists && S_ISLNK(info.st_mode)) {
            // Swapped names count as hops too, so neither a ring of links nor constant renaming
            // can keep the walk going; the 41st hop ends it.
            if (++hops > MaximumLinkHops) {
                errno = ELOOP;
                return false;
            }
            std::string text;
            uid_t owner = 0;
            if (!ReadLinkAt(path.Directory.Get(), name, text, owner)) {
                if (errno != EAGAIN) return false;
                names.push_front(name);  // replaced meanwhile: that name again, as one more hop
                continue;
            }
            path.Links.push_back({Joined(at, name), owner});
            if (text.front() == '/') {
                at = "/";
                path.Directory.Reset(OpenDirectoryAt(AT_FDCWD, "/"));
                if (!path.Directory.IsOpen()) return false;
            }
            // A relative link goes on from the directory already open, the one that holds it. For
            // "a/l/f" with l pointing to "../b" the queue becomes "..", "b", "f", and Target ends
            // as "a/../b/f".
            Split(text, names, true);
            if (names.empty() && !directory) {  // a link to "/" names no file
                errno = EISDIR;
                return false;
            }
            continue;
        }
        // The last name is not opened and its type is not judged: it may be missing or a
        // directory, and the caller has to check.
        if (last) {
            path.Base = name;
            path.Target = Joined(at, name);
            return true;
        }
        if (exists && !S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        int next = OpenDirectoryAt(path.Directory.Get(), name.c_str());
        if (next < 0) {
            // Swapped for a link meanwhile (O_NOFOLLOW refuses it as ELOOP or
            // ENOTDIR): that name again, as one more hop.
            if ((errno != ELOOP && errno != ENOTDIR) || ++hops > MaximumLinkHops) return false;
            names.push_front(name);
            continue;
        }
        path.Directory.Reset(next);
        at = Joined(at, name);
    }
    // With "sub/." the walk opens sub, skips the "." and arrives here with no name left for Base.
    if (!directory) {  // a name that ends in a directory ("sub/")
        errno = EISDIR;
        return false;
    }
    path.Target = at.empty() ? "." : at;
    return true;
}

}  // namespace

// "a/f" gives "a", "/f" gives "/" and "f" gives "."; InDirectory joins each of these with "f" to
// the same path again.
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

bool OpenDoorPath(const std::string& named, DoorPath& path) { return Walk(named, path, false); }

bool OpenDoorDirectoryPath(const std::string& named, DoorPath& path) { return Walk(named, path, true); }

// Returns the first link owned by neither this user, root nor, when the file exists, the file's
// owner. The pointer is into path.Links and lasts only while that list is unchanged.
const DoorLink* UntrustedLink(const DoorPath& path, bool exists, uid_t owner) {
    const uid_t user = geteuid();
    for (const DoorLink& link : path.Links) {
        if (link.Owner == user || link.Owner == 0) continue;
        if (exists && link.Owner == owner) continue;
        return &link;
    }
    return nullptr;
}

std::string UntrustedLinkText(const DoorLink& link, bool exists, uid_t owner, const char* what) {
    return "a link owned by " + UserText(link.Owner) + " to " +
           (exists ? std::string("a ") + what + " owned by " + OwnerName(owner)
                   : std::string("a ") + what + " that does not exist yet");
}

bool UserCouldWrite(uid_t uid, const struct stat& file) {
    // The mode bits are not asked: an owner without the write bit can set it, and root needs none.
    return uid == geteuid() || uid == 0 || uid == file.st_uid;
}

bool GroupCouldWrite(gid_t gid, const struct stat& file) {
    if (file.st_mode & S_IWOTH) return true;
    return gid == file.st_gid && (file.st_mode & S_IWGRP) != 0;
}

// Making a hard link takes write permission on the directory, so the directory's owner, group and
// everyone else are each asked whether they could write the file as well. A directory of mode 0775
// and a file of mode 0644, both of one group, name that group; with the file at 0664 the answer is
// "", meaning nobody.
std::string HardLinkPlanter(const struct stat& directory, const struct stat& file) {
    if (!UserCouldWrite(directory.st_uid, file)) return UserText(directory.st_uid);
    if ((directory.st_mode & S_IWGRP) && !GroupCouldWrite(directory.st_gid, file)) return GroupText(directory.st_gid);
    if ((directory.st_mode & S_IWOTH) && !(file.st_mode & S_IWOTH)) return "everyone";
    return "";
}

std::string HardLinkText(const struct stat& file, const std::string& planter) {
    return "a file owned by " + UserText(file.st_uid) + " with " + std::to_string(file.st_nlink) +
           " hard links, in a directory " + planter + " may write";
}
