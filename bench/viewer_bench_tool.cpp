// The viewer benchmark's helper:
//   viewer_bench_tool log PATH MEGABYTES KEYWORD   a door log; KEYWORD on one line in a thousand
//   viewer_bench_tool shape SHAPE PATH MEGABYTES KEYWORD
//       the same log in another shape: double (an empty line after every line),
//       indented (every line begins with four spaces), long (lines of 64 kB, the
//       log's lines joined), empty (nothing but empty lines, CR LF each)
//   viewer_bench_tool line PATH MEGABYTES          one line of that many megabytes
//   viewer_bench_tool read PATH                    reads PATH to its end, 256 kB a read(), as the viewer
//   viewer_bench_tool run DIR FILE KEYWORD MODE -- PROGRAM...
//       starts PROGRAM in DIR in an 80x25 pseudo-terminal, opens the viewer menu,
//       views FILE (A: BRIVELLE.LOG, S: BRIVELLE.MSG, else a name typed at O) with
//       KEYWORD in the mode of the key MODE (E: End, N: Next) and prints: seconds
//       from the keyword's Enter to the closing "[End of File]" as the program
//       paints it (in its own colours, which no line of a file is painted in, so a
//       log that holds the words cannot end the timing early), bytes the program
//       wrote to the terminal meanwhile, its peak resident memory in kB.
//   viewer_bench_tool time RUNS OUTPUT -- COMMAND...
//       the median seconds of RUNS runs of COMMAND, from its start to its exit,
//       its standard output to the file OUTPUT (grep stops at its first match
//       when it writes to /dev/null).
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const Callers[] = {"Joe Caller", "Ann Modem", "Sysop", "Rick Baud", "Lynn Node", "Max Packet"};
const char* const Actions[] = {
    "posted an automessage: Greetings from the north end of town, see you all at the meet",
    "read the automessages",
    "changed the topic to: Weekend hardware swap at the library",
    "logged off after 14 minutes",
    "posted an automessage: Anyone got a spare 2400 baud card? Mine died last night",
    "paged the sysop for a chat",
};

int GenerateLog(const char* path, long long megabytes, const std::string& keyword) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return 1;
    long long target = megabytes * 1024 * 1024, written = 0;
    char line[256];
    for (long long n = 0; written < target; ++n) {
        int seconds = static_cast<int>(n % 86400);
        bool marked = n % 1000 == 999;
        int length = std::snprintf(line, sizeof line, "12-%02lld-2026 %02d:%02d:%02d Node %lld %s%s%s %s\r\n",
                                   n / 86400 % 28 + 1, seconds / 3600, seconds / 60 % 60, seconds % 60, n % 4 + 1,
                                   marked ? keyword.c_str() : "", marked ? " " : "", Callers[n % 6],
                                   Actions[n % 5]);
        std::fwrite(line, 1, static_cast<size_t>(length), out);
        written += length;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

// The log's lines as another shape of file; stops at `megabytes`.
int GenerateShape(const std::string& shape, const char* path, long long megabytes, const std::string& keyword) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return 1;
    long long target = megabytes * 1024 * 1024, written = 0;
    if (shape == "empty") {
        std::string chunk;
        for (int i = 0; i < 32768; ++i) chunk += "\r\n";
        for (; written < target; written += static_cast<long long>(chunk.size()))
            std::fwrite(chunk.data(), 1, chunk.size(), out);
        return std::fclose(out) == 0 ? 0 : 1;
    }
    char line[256];
    std::string joined;
    for (long long n = 0; written < target; ++n) {
        int seconds = static_cast<int>(n % 86400);
        bool marked = n % 1000 == 999;
        int length = std::snprintf(line, sizeof line, "%s12-%02lld-2026 %02d:%02d:%02d Node %lld %s%s%s %s",
                                   shape == "indented" ? "    " : "", n / 86400 % 28 + 1, seconds / 3600,
                                   seconds / 60 % 60, seconds % 60, n % 4 + 1, marked ? keyword.c_str() : "",
                                   marked ? " " : "", Callers[n % 6], Actions[n % 5]);
        if (shape == "long") {
            joined.append(line, static_cast<size_t>(length));
            if (joined.size() < 65536 - 256) {
                joined += " | ";
                continue;
            }
            joined += "\r\n";
            std::fwrite(joined.data(), 1, joined.size(), out);
            written += static_cast<long long>(joined.size());
            joined.clear();
            continue;
        }
        std::string text(line, static_cast<size_t>(length));
        text += shape == "double" ? "\r\n\r\n" : "\r\n";
        std::fwrite(text.data(), 1, text.size(), out);
        written += static_cast<long long>(text.size());
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

// The floor of every reader: the file read to its end, a buffer as large as the viewer's.
int ReadAll(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    static char buffer[256 * 1024];
    long long total = 0;
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        total += n;
    }
    close(fd);
    std::printf("%lld\n", total);
    return 0;
}

int GenerateLine(const char* path, long long megabytes) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return 1;
    std::string chunk(1 << 20, 'x');
    for (long long i = 0; i < megabytes; ++i) std::fwrite(chunk.data(), 1, chunk.size(), out);
    std::fputs("\r\n", out);
    return std::fclose(out) == 0 ? 0 : 1;
}

struct Child {
    pid_t Pid = -1;
    int Master = -1;
    std::string Seen;       // everything read since the last Mark
    long long Bytes = 0;    // bytes read since the last Mark
};

bool Spawn(Child& child, const char* directory, char** program) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    child.Pid = forkpty(&child.Master, nullptr, nullptr, &size);
    if (child.Pid < 0) return false;
    if (child.Pid == 0) {
        if (chdir(directory) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        execvp(program[0], program);
        _exit(127);
    }
    return true;
}

void Mark(Child& child) {
    child.Seen.clear();
    child.Bytes = 0;
}

// Reads what the program paints until `marker` has appeared since the last Mark.
bool ReadUntil(Child& child, const std::string& marker) {
    char buffer[65536];
    for (;;) {
        if (child.Seen.find(marker) != std::string::npos) return true;
        ssize_t n = read(child.Master, buffer, sizeof buffer);
        if (n <= 0) return false;
        child.Bytes += n;
        child.Seen.append(buffer, static_cast<size_t>(n));
        // Only the tail can still hold the start of a marker.
        if (child.Seen.size() > 1 << 20) child.Seen.erase(0, child.Seen.size() - 4096);
    }
}

void Send(Child& child, const std::string& keys) {
    if (write(child.Master, keys.data(), keys.size()) < 0) std::perror("write");
}

int Run(const char* directory, const std::string& key, const std::string& keyword, const std::string& mode,
        char** program) {
    Child child;
    if (!Spawn(child, directory, program)) return 1;
    auto fail = [&](const char* step) {
        std::fprintf(stderr, "viewer_bench_tool: no %s\n", step);
        kill(child.Pid, SIGTERM);
        waitpid(child.Pid, nullptr, 0);
        return 1;
    };
    if (!ReadUntil(child, "uit BVC")) return fail("main menu");
    Mark(child);
    Send(child, "v");
    if (!ReadUntil(child, "eturn")) return fail("viewer menu");
    Mark(child);
    if (key.size() == 1) {
        Send(child, key);
    } else {
        Send(child, "o");
        if (!ReadUntil(child, "FileName")) return fail("file name prompt");
        Send(child, key + "\r");
    }
    if (!ReadUntil(child, "Search")) return fail("keyword prompt");
    Send(child, keyword);
    if (!ReadUntil(child, keyword.substr(keyword.size() - 1))) return fail("keyword echo");
    Mark(child);
    auto start = Clock::now();
    Send(child, "\r" + mode);
    // "File" of the closing text in colour 13, then its "]" in colour 5.
    if (!ReadUntil(child, "\x1b[95m\x1b[40mFile\x1b[35m")) return fail("end of file");
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    long long bytes = child.Bytes;
    Mark(child);
    if (!ReadUntil(child, "BrivView")) return fail("closing wait");
    Send(child, "r");
    Mark(child);
    if (!ReadUntil(child, "uit BVC")) return fail("main menu again");
    Send(child, "q");
    char buffer[65536];
    while (read(child.Master, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    rusage usage{};
    wait4(child.Pid, &status, 0, &usage);
    close(child.Master);
    std::printf("%.4f %lld %ld\n", seconds, bytes, usage.ru_maxrss);
    return 0;
}

int Time(int runs, const char* output, char** command) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        pid_t pid = fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(127);
            execvp(command[0], command);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return 1;  // grep gives 1 for no match
    }
    std::sort(times.begin(), times.end());
    std::printf("%.4f\n", times[times.size() / 2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "log" && argc == 5) return GenerateLog(argv[2], std::atoll(argv[3]), argv[4]);
    if (mode == "shape" && argc == 6) return GenerateShape(argv[2], argv[3], std::atoll(argv[4]), argv[5]);
    if (mode == "read" && argc == 3) return ReadAll(argv[2]);
    if (mode == "line" && argc == 4) return GenerateLine(argv[2], std::atoll(argv[3]));
    if (mode == "run" && argc > 7 && std::strcmp(argv[6], "--") == 0)
        return Run(argv[2], argv[3], argv[4], argv[5], argv + 7);
    if (mode == "time" && argc > 5 && std::strcmp(argv[4], "--") == 0) return Time(std::atoi(argv[2]), argv[3], argv + 5);
    std::fprintf(stderr,
                 "usage: viewer_bench_tool log PATH MB KEYWORD | shape SHAPE PATH MB KEYWORD | line PATH MB | read PATH | run DIR KEY KEYWORD MODE -- PROGRAM..."
                 " | time RUNS OUTPUT -- COMMAND...\n");
    return 2;
}
