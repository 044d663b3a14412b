// An open descriptor with one owner, closed when the owner ends, on every way
// out (the program's end unwinding included). Moves hand it on; nothing copies it.
#pragma once
#include <unistd.h>

#include <utility>

struct FileDescriptor {
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : Fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.Fd, -1));
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(); }

    // Closes what is held and takes `fd` (-1: nothing).
    void Reset(int fd = -1) {
        if (Fd >= 0) close(Fd);
        Fd = fd;
    }
    bool Open() const { return Fd >= 0; }
    int Get() const { return Fd; }

    int Fd = -1;
};
