// A door node for tests: another program of the board writing BRIVELLE.DAT and
// BRIVELLE.CFG under the whole-file fcntl lock, the way the door does.
// It shares no code with bvconfig on purpose, so the tests see a real peer.
//
//   door_node [KIND] append FILE COUNT TAG     COUNT posts "TAG~today~TAG N", one locked append each
//   door_node [KIND] rotate FILE COUNT TAG     COUNT times: drop the first line, append a post
//   door_node [KIND] set FILE KEY VALUE COUNT  COUNT times: the line KEY:VALUE<i> in place of any KEY line
//   door_node hold FILE SECONDS                holds the lock (SECONDS may have a fraction); prints "locked" once it has it
//   door_node hog FILE SECONDS HOLD_MS         for SECONDS: holds the lock HOLD_MS, lets go for half a millisecond
//
// KIND is how the node writes:
//   --ordinary  open, wait for the lock, read, rewrite in place, close: no look
//               at whether the path still names the locked file (the door's own)
//   --recheck   the same, but a file renamed over the path is locked anew (the default)
//   --fresh     as --recheck, reading through a fresh open made after the lock
//   --rename    as --recheck, writing a new file and renaming it over the path
// Exit status 0, or 1 with a message on stderr.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "door_node: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

enum class Kind { Ordinary, Recheck, Fresh, Rename };
Kind Writer = Kind::Recheck;

// Opens (creating) and locks the file the path names at the moment the lock is
// held (the ordinary writer locks what it opened, whatever the path names then).
int OpenLocked(const char* path) {
    for (;;) {
        int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) Fail(std::string("open ") + path);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        while (fcntl(fd, F_SETLKW, &lock) != 0)
            if (errno != EINTR) Fail(std::string("lock ") + path);
        if (Writer == Kind::Ordinary) return fd;
        struct stat held {}, named {};
        if (fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return fd;
        close(fd);  // replaced meanwhile: lock the new file
    }
}

std::vector<std::string> ReadLines(int fd) {
    std::string data;
    char buffer[65536];
    lseek(fd, 0, SEEK_SET);
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("read");
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void WriteLines(int fd, const std::vector<std::string>& lines) {
    std::string data;
    for (const std::string& line : lines) data += line + "\r\n";
    if (ftruncate(fd, 0) != 0) Fail("truncate");
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("write");
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) Fail("fsync");
}

void RenameLines(const char* path, const std::vector<std::string>& lines) {
    std::string temporary = std::string(path) + ".node-" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("open " + temporary);
    WriteLines(fd, lines);
    close(fd);
    if (rename(temporary.c_str(), path) != 0) Fail("rename");
}

void Change(const char* path, const std::function<void(std::vector<std::string>&)>& change) {
    int fd = OpenLocked(path);
    int reading = fd;
    if (Writer == Kind::Fresh && (reading = open(path, O_RDONLY | O_CLOEXEC)) < 0) Fail("open afresh");
    std::vector<std::string> lines = ReadLines(reading);
    change(lines);
    if (Writer == Kind::Rename)
        RenameLines(path, lines);
    else
        WriteLines(fd, lines);
    if (reading != fd) close(reading);
    close(fd);  // closing drops the lock
}

void Hog(const char* path, double seconds, double hold_ms) {
    struct timespec start {}, now {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    do {
        int fd = OpenLocked(path);
        usleep(static_cast<useconds_t>(hold_ms * 1000));
        close(fd);
        usleep(500);
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (static_cast<double>(now.tv_sec - start.tv_sec) + static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9 < seconds);
}

std::string Today() {
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    return text;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: door_node [--ordinary|--recheck|--fresh|--rename] append|rotate FILE COUNT TAG | "
                 "set FILE KEY VALUE COUNT | hold FILE SECONDS | hog FILE SECONDS HOLD_MS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1][0] == '-') {
        std::string kind = argv[1];
        if (kind == "--ordinary") Writer = Kind::Ordinary;
        else if (kind == "--recheck") Writer = Kind::Recheck;
        else if (kind == "--fresh") Writer = Kind::Fresh;
        else if (kind == "--rename") Writer = Kind::Rename;
        else return Usage();
        --argc;
        ++argv;
    }
    if (argc < 4) return Usage();
    std::string command = argv[1];
    const char* path = argv[2];
    if (command == "hold") {
        int fd = OpenLocked(path);
        std::printf("locked\n");
        std::fflush(stdout);
        usleep(static_cast<useconds_t>(std::atof(argv[3]) * 1e6));
        close(fd);
        return 0;
    }
    if (command == "hog" && argc == 5) {
        Hog(path, std::atof(argv[3]), std::atof(argv[4]));
        return 0;
    }
    if ((command == "append" || command == "rotate") && argc == 5) {
        int count = std::atoi(argv[3]);
        std::string tag = argv[4];
        for (int i = 1; i <= count; ++i) {
            Change(path, [&](std::vector<std::string>& lines) {
                if (command == "rotate" && !lines.empty()) lines.erase(lines.begin());
                lines.push_back(tag + "~" + Today() + "~" + tag + " " + std::to_string(i));
            });
        }
        return 0;
    }
    if (command == "set" && argc == 6) {
        std::string key = argv[3];
        int count = std::atoi(argv[5]);
        for (int i = 1; i <= count; ++i) {
            Change(path, [&](std::vector<std::string>& lines) {
                std::vector<std::string> kept;
                for (const std::string& line : lines)
                    if (line.compare(0, key.size(), key) != 0) kept.push_back(line);
                kept.push_back(key + argv[4] + (count > 1 ? std::to_string(i) : ""));
                lines = kept;
            });
        }
        return 0;
    }
    return Usage();
}
