// A file descriptor and a directory listing with an owner: closed when the
// owner goes, on every way out (an exception that ends the program included),
// never twice.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <utility>

class OwnedDescriptor {
public:
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int descriptor) : Descriptor(descriptor) {}
    OwnedDescriptor(OwnedDescriptor&& other) noexcept : Descriptor(std::exchange(other.Descriptor, -1)) {}
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.Descriptor, -1));
        return *this;
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    ~OwnedDescriptor() { Reset(); }

    int Get() const { return Descriptor; }
    bool IsOpen() const { return Descriptor >= 0; }
    // Closes the one held and holds `descriptor` (-1: none).
    void Reset(int descriptor = -1) {
        if (Descriptor >= 0) close(Descriptor);
        Descriptor = descriptor;
    }
    // Hands the descriptor on to a holder that frees it otherwise.
    int Release() { return std::exchange(Descriptor, -1); }

private:
    int Descriptor = -1;
};

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};
using OwnedDirectory = std::unique_ptr<DIR, DirectoryCloser>;

// A listing of the directory open as `directory`, through a descriptor of its
// own (a readdir never moves the other's position), and not its name looked up
// again; null with errno set when it cannot be listed.
inline OwnedDirectory ListDirectoryAt(int directory) {
    OwnedDescriptor listing(openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing.IsOpen()) return nullptr;
    OwnedDirectory folder(fdopendir(listing.Get()));
    if (folder) listing.Release();  // the listing closes it now
    return folder;
}
