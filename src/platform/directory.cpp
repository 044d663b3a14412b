/*
 * Asks the system about "." at each call and keeps nothing, so a change of directory shows in the
 * next answer.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/owned_descriptor.h"

namespace {

bool IsDirectoryEntry(const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat info {};
    // stat follows a link, so a dangling one is no directory; the bare name resolves only because
    // the listing is of the current directory.
    return stat(entry.d_name, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<DirectoryEntry> CurrentDirectoryEntries() {
    std::vector<DirectoryEntry> entries;
    if (OwnedDirectory directory{opendir(".")}) {
        while (const dirent* entry = readdir(directory.get()))
            entries.push_back({entry->d_name, IsDirectoryEntry(*entry)});
    }
    return entries;
}

std::string CurrentDirectoryPath() {
    char* path = getcwd(nullptr, 0);
    if (!path) return ".";
    std::string text = path;
    // getcwd allocated this buffer, as it was given null.
    std::free(path);
    return text;
}

std::uint64_t FreeBytes() {
    struct statvfs info {};
    if (statvfs(".", &info) != 0) return 0;
    // Widened before the multiplication, so the product is not cut to a narrower type.
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}
