// One locked update of a door file against the plain rewrite in place a door
// node makes: write from offset 0, cut, fsync. The locked update adds the
// lock, the check of the path, the fresh open and re-read, and the journal
// (written, flushed with its directory, removed). Prints "LOCKED_US PLAIN_US"
// medians of ROUNDS.
//   door_file_bench cfg|dat DIRECTORY ROUNDS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "door/config_file.h"
#include "door/door_file.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> ConfigLines(int round) {
    DoorSettingsRecord s = UnwrittenSettings();
    for (size_t k = 1; k <= 9; ++k) s.MacroKeys[k] = "macro " + std::to_string(k) + std::string(60, 'm');
    s.TopicSentence = "topic " + std::to_string(round);
    s.AutoCommandLine = "/QUICK /LOCAL";
    s.MinimumAccessLevel = 10;
    s.StartupDelay = 5;
    s.ChatEntranceMessage = "The SysOp enters chat face first.";
    s.MaximumTimeLimit = 600;
    for (size_t i = 1; i <= 6; ++i) s.Colours[i] = static_cast<float>(i);
    s.TitleFont = 2;
    return ConfigFileLines(s);
}

std::vector<std::string> PostLines(int round) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 17; ++i)
        lines.push_back("Poster " + std::to_string(i) + "~12-01-2026~post " + std::to_string(round) + " " +
                        std::string(60, 'p'));
    return lines;
}

// The door node's write: no lock, no re-read, no journal.
void PlainRewrite(const std::string& path, const std::vector<std::string>& lines) {
    std::string data;
    for (const std::string& line : lines) data += line + "\r\n";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (pwrite(fd, data.data(), data.size(), 0) != static_cast<ssize_t>(data.size())) std::exit(1);
    if (ftruncate(fd, static_cast<off_t>(data.size())) != 0) std::exit(1);
    fsync(fd);
    close(fd);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || chdir(argv[2]) != 0) return 2;
    const bool config = std::string(argv[1]) == "cfg";
    const int rounds = std::atoi(argv[3]);
    const std::string name = config ? "BRIVELLE.CFG" : "BRIVELLE.DAT";
    auto lines_of = [&](int round) { return config ? ConfigLines(round) : PostLines(round); };
    PlainRewrite(name, lines_of(0));

    std::vector<double> locked, plain;
    DoorSettingsRecord settings;
    LoadedConfig loaded;
    if (config) LoadDoorSettingsFile(settings, loaded, {});
    for (int round = 1; round <= rounds; ++round) {
        // Alternated, so both see the same state of the disk.
        const std::vector<std::string> lines = lines_of(round);
        auto start = Clock::now();
        if (config) {
            settings.TopicSentence = "topic " + std::to_string(round);
            if (!SaveDoorSettingsFile(settings, loaded, {}).Result.Ok) return 1;
        } else {
            auto replace = [&](std::vector<std::string>& now) {
                now = lines;
                return true;
            };
            if (!UpdateDoorFile(name, replace, 64 * 1024, 100, {}).Ok) return 1;
        }
        locked.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        start = Clock::now();
        PlainRewrite(name, lines);
        plain.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::printf("%.0f %.0f\n", Median(locked), Median(plain));
    return 0;
}
