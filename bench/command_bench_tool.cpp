// Times pairs of commands, each run as a process of its own, in interleaved rounds:
//   command_bench_tool ROUNDS BATCH DIR < PAIRS
// PAIRS has one line a pair, `label|first command|second command`, the words of a command
// split at spaces; `{alt}` in a word becomes 600 and 700 by turns, so a set always changes
// the file. A round runs BATCH of the first command and BATCH of the second (the other way
// round every other round), for every pair in turn, in DIR, with the output thrown away.
// Prints a line a pair: label, the median over the rounds of the first's and the second's
// time a run (milliseconds, wall clock) and of their CPU time (user and system).
// A run that fails ends the benchmark: a figure of failed runs means nothing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Command {
    std::vector<std::string> Words;
    std::vector<double> Wall;  // milliseconds a run, one sample a round
    std::vector<double> Cpu;
};

struct Pair {
    std::string Label;
    Command First;
    Command Second;
};

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string WithAlternative(std::string word, int run) {
    const std::string mark = "{alt}";
    if (size_t at = word.find(mark); at != std::string::npos) word.replace(at, mark.size(), run % 2 ? "700" : "600");
    return word;
}

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// Runs the command BATCH times; adds the mean wall and CPU time of a run.
void RunBatch(Command& command, int batch, int& run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    double cpu = 0;
    Clock::time_point start = Clock::now();
    for (int k = 0; k < batch; ++k, ++run) {
        std::vector<std::string> words;
        for (const std::string& word : command.Words) words.push_back(WithAlternative(word, run));
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            std::fprintf(stderr, "command_bench_tool: cannot start %s\n", argv[0]);
            std::exit(1);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::string shown;
            for (const std::string& word : words) shown += " " + word;
            std::fprintf(stderr, "command_bench_tool: failed (status %d):%s\n", status, shown.c_str());
            std::exit(1);
        }
        cpu += Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    }
    double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    command.Wall.push_back(wall / batch);
    command.Cpu.push_back(cpu / batch);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: command_bench_tool ROUNDS BATCH DIR < PAIRS\n");
        return 2;
    }
    int rounds = std::atoi(argv[1]);
    int batch = std::atoi(argv[2]);
    if (rounds < 1 || batch < 1 || chdir(argv[3]) != 0) {
        std::fprintf(stderr, "command_bench_tool: bad rounds, batch or directory\n");
        return 2;
    }
    std::vector<Pair> pairs;
    for (std::string line; std::getline(std::cin, line);) {
        size_t bar = line.find('|');
        size_t second = bar == std::string::npos ? bar : line.find('|', bar + 1);
        if (second == std::string::npos) continue;
        pairs.push_back({line.substr(0, bar), {SplitWords(line.substr(bar + 1, second - bar - 1)), {}, {}},
                         {SplitWords(line.substr(second + 1)), {}, {}}});
    }
    int run = 0;
    // One untimed round first, so the programs and files are in the page cache.
    for (Pair& pair : pairs) {
        RunBatch(pair.First, 1, run);
        RunBatch(pair.Second, 1, run);
        pair.First.Wall.clear(), pair.First.Cpu.clear(), pair.Second.Wall.clear(), pair.Second.Cpu.clear();
    }
    for (int round = 0; round < rounds; ++round) {
        bool turned = round % 2 == 1;
        for (size_t k = 0; k < pairs.size(); ++k) {
            Pair& pair = pairs[turned ? pairs.size() - 1 - k : k];
            RunBatch(turned ? pair.Second : pair.First, batch, run);
            RunBatch(turned ? pair.First : pair.Second, batch, run);
        }
    }
    for (const Pair& pair : pairs)
        std::printf("%s|%.3f|%.3f|%.3f|%.3f\n", pair.Label.c_str(), Median(pair.First.Wall), Median(pair.Second.Wall),
                    Median(pair.First.Cpu), Median(pair.Second.Cpu));
    return 0;
}
