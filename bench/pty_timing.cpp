// Starts a program in a pseudo-terminal of 80x25 and measures it from outside:
//   pty_timing startup RUNS DIR MARKER -- PROGRAM...   median seconds until MARKER has been printed
//   pty_timing true RUNS -- PROGRAM...                 median seconds until the program has exited
//   pty_timing idle SECONDS DIR MARKER -- PROGRAM...   CPU the program used while it waits: its share in
//                                                      percent, the clock ticks (/proc) and the seconds
//   pty_timing keybytes 1 DIR MARKER -- PROGRAM...     bytes painted for one character typed in a prompt
//   pty_timing idlein SECONDS DIR AFTER MARKER KEYS SHOWN -- PROGRAM...
//                                                      KEYS typed once MARKER shows, then the CPU share
//                                                      and clock ticks while the screen that shows SHOWN waits
// For the start-up figure the marker's first byte must come after the whole frame is painted.
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t Pid = -1;
    int Master = -1;
};

Child Spawn(const std::string& directory, char** argv) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    Child child;
    child.Pid = forkpty(&child.Master, nullptr, nullptr, &size);
    if (child.Pid == 0) {
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        execvp(argv[0], argv);
        _exit(127);
    }
    return child;
}

// Reads until the marker has been seen after the `after` text (or the end of output).
bool ReadUntil(int fd, const std::string& after, const std::string& marker) {
    std::string seen;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (std::getenv("PTY_TIMING_DEBUG")) std::fprintf(stderr, "%zu bytes: %s\n", seen.size(), seen.c_str());
            return false;
        }
        seen.append(buffer, static_cast<size_t>(n));
        size_t start = after.empty() ? 0 : seen.find(after);
        if (start != std::string::npos && seen.find(marker, start) != std::string::npos) return true;
    }
}

void Drain(int fd) {
    char buffer[65536];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The program's user and system time in clock ticks, as /proc counts them.
long long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    size_t close = text.rfind(')');
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size()) {
        size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return std::stoll(fields[11]) + std::stoll(fields[12]);
}

// Everything the program prints until it has been quiet for `quiet` seconds.
size_t ReadQuiet(int fd, double quiet) {
    size_t total = 0;
    for (;;) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        struct timeval wait {0, static_cast<long>(quiet * 1e6)};
        if (select(fd + 1, &set, nullptr, nullptr, &wait) <= 0) return total;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return total;
        total += static_cast<size_t>(n);
    }
}

void Type(const Child& child, const char* keys) {
    if (write(child.Master, keys, std::strlen(keys)) < 0) std::perror("write");
}

void Finish(Child& child) {
    if (write(child.Master, "q", 1) < 0) kill(child.Pid, SIGTERM);
    Drain(child.Master);
    waitpid(child.Pid, nullptr, 0);
    close(child.Master);
}

}  // namespace

int main(int argc, char** argv) {
    int dash = 1;
    while (dash < argc && std::strcmp(argv[dash], "--") != 0) ++dash;
    if (argc < 3 || dash >= argc - 1) {
        std::fprintf(stderr, "usage: pty_timing startup|true|idle ... -- PROGRAM...\n");
        return 2;
    }
    std::string mode = argv[1];
    char** program = argv + dash + 1;
    if (mode == "true") {
        std::vector<double> times;
        for (int run = 0; run < std::atoi(argv[2]); ++run) {
            auto start = Clock::now();
            Child child = Spawn("", program);
            Drain(child.Master);
            waitpid(child.Pid, nullptr, 0);
            times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            close(child.Master);
        }
        std::printf("%.6f\n", Median(times));
        return 0;
    }
    std::string directory = argv[3];
    std::string after = dash > 5 ? argv[4] : "";
    std::string marker = argv[dash - 1];
    if (mode == "startup") {
        std::vector<double> times;
        for (int run = 0; run < std::atoi(argv[2]); ++run) {
            auto start = Clock::now();
            Child child = Spawn(directory, program);
            if (!ReadUntil(child.Master, after, marker)) {
                std::fprintf(stderr, "marker never printed\n");
                return 1;
            }
            times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            Finish(child);
        }
        std::printf("%.6f\n", Median(times));
        return 0;
    }
    if (mode == "keybytes") {
        // Configuration screen, access level prompt, then one digit.
        Child child = Spawn(directory, program);
        if (!ReadUntil(child.Master, after, marker)) return 1;
        Type(child, "c");
        if (!ReadUntil(child.Master, "", "Saving")) {
            std::fprintf(stderr, "no configuration screen\n");
            return 1;
        }
        Type(child, "a");
        if (!ReadUntil(child.Master, "", "2000000000")) {
            std::fprintf(stderr, "no access level prompt\n");
            return 1;
        }
        ReadQuiet(child.Master, 0.3);
        Type(child, "5");
        std::printf("%zu\n", ReadQuiet(child.Master, 0.3));
        Type(child, "\r");
        ReadQuiet(child.Master, 0.3);
        Type(child, "r");
        ReadQuiet(child.Master, 0.3);
        Finish(child);
        return 0;
    }
    if (mode == "idle" || mode == "idlein") {
        Child child = Spawn(directory, program);
        bool in_screen = mode == "idlein";
        if (in_screen) {
            if (dash != 8) return 2;
            after = argv[4];
            marker = argv[5];
        }
        if (!ReadUntil(child.Master, after, marker)) return 1;
        if (in_screen) {
            Type(child, argv[6]);
            if (!ReadUntil(child.Master, "", argv[7])) {
                std::fprintf(stderr, "the screen never showed %s\n", argv[7]);
                return 1;
            }
            ReadQuiet(child.Master, 0.5);
        }
        double seconds = std::atof(argv[2]);
        long long ticks_before = CpuTicks(child.Pid);
        auto start = Clock::now();
        // Keep reading what it paints (the gauge), as a terminal would.
        while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(child.Master, &set);
            struct timeval wait {0, 200000};
            if (select(child.Master + 1, &set, nullptr, nullptr, &wait) > 0) {
                char buffer[4096];
                if (read(child.Master, buffer, sizeof buffer) <= 0) break;
            }
        }
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        long long ticks = CpuTicks(child.Pid) - ticks_before;
        // No tick in the span: the share is below one tick's worth, which is printed as its bound.
        double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        std::printf("%.4f %lld %.1f\n", 100.0 * static_cast<double>(std::max(ticks, 1LL)) * tick / wall, ticks, wall);
        if (in_screen) {
            Type(child, "r");  // back to the main menu, which Finish leaves
            ReadQuiet(child.Master, 0.3);
        }
        Finish(child);
        return 0;
    }
    return 2;
}
