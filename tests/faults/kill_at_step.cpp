// Preloaded into a real bvconfig by the crash-step test: counts the calls that
// change files (each write, cut, flush, create, link, rename and unlink) and
// kills the process with SIGKILL just before the one BV_KILL_AT names (1 for
// the first). With BV_STEP_LOG the name of each call is written there first,
// one a line, so a run without a kill lists the steps of a transaction.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

int Count = 0;

// O_TMPFILE holds the bit of O_DIRECTORY: only all of it is a file made.
bool Makes(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

void Step(const char* name) {
    ++Count;
    if (const char* log = getenv("BV_STEP_LOG")) {
        static int (*real_open)(const char*, int, ...) =
            reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
        int fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            static ssize_t (*real_write)(int, const void*, size_t) =
                reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
            real_write(fd, name, strlen(name));
            real_write(fd, "\n", 1);
            close(fd);
        }
    }
    const char* at = getenv("BV_KILL_AT");
    if (at && atoi(at) == Count) raise(SIGKILL);
}

template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    Step("write");
    return Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, size, offset);
}
ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) { return pwrite(fd, data, size, offset); }

int ftruncate(int fd, off_t length) {
    Step("truncate");
    return Real<int (*)(int, off_t)>("ftruncate")(fd, length);
}
int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

int fallocate(int fd, int mode, off_t offset, off_t length) {
    Step("reserve");
    return Real<int (*)(int, int, off_t, off_t)>("fallocate")(fd, mode, offset, length);
}
int fallocate64(int fd, int mode, off_t offset, off_t length) { return fallocate(fd, mode, offset, length); }

int fdatasync(int fd) {
    Step("fdatasync");
    return Real<int (*)(int)>("fdatasync")(fd);
}

int fsync(int fd) {
    Step("fsync");
    return Real<int (*)(int)>("fsync")(fd);
}

int unlinkat(int directory, const char* name, int flags) {
    Step("unlink");
    return Real<int (*)(int, const char*, int)>("unlinkat")(directory, name, flags);
}

int renameat(int from_directory, const char* from, int to_directory, const char* to) {
    Step("rename");
    return Real<int (*)(int, const char*, int, const char*)>("renameat")(from_directory, from, to_directory, to);
}

int renameat2(int from_directory, const char* from, int to_directory, const char* to, unsigned int flags) {
    Step("rename");
    return Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(from_directory, from,
                                                                                         to_directory, to, flags);
}

int linkat(int from_directory, const char* from, int to_directory, const char* to, int flags) {
    Step("link");
    return Real<int (*)(int, const char*, int, const char*, int)>("linkat")(from_directory, from, to_directory, to,
                                                                             flags);
}

int openat(int directory, const char* name, int flags, ...) {
    mode_t mode = 0;
    if (Makes(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
        Step("create");
    }
    return Real<int (*)(int, const char*, int, ...)>("openat")(directory, name, flags, mode);
}
int openat64(int directory, const char* name, int flags, ...) {
    mode_t mode = 0;
    if (Makes(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    return openat(directory, name, flags, mode);
}

// The calls by name, as a program that does not keep a directory open makes them.
int unlink(const char* name) {
    Step("unlink");
    return Real<int (*)(const char*)>("unlink")(name);
}

int rename(const char* from, const char* to) {
    Step("rename");
    return Real<int (*)(const char*, const char*)>("rename")(from, to);
}

int link(const char* from, const char* to) {
    Step("link");
    return Real<int (*)(const char*, const char*)>("link")(from, to);
}

int open(const char* name, int flags, ...) {
    mode_t mode = 0;
    if (Makes(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
        Step("create");
    }
    return Real<int (*)(const char*, int, ...)>("open")(name, flags, mode);
}
int open64(const char* name, int flags, ...) {
    mode_t mode = 0;
    if (Makes(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    return open(name, flags, mode);
}

}  // extern "C"
