// Kills a saver with SIGKILL at random moments, hundreds of times, in a door
// directory on a real disk: after every kill BRIVELLE.DAT must hold one of the
// two contents in full, or, killed inside its rewrite in place, be made one of
// them by the next run from the journal the kill left; and a journal left
// behind must not stop the next run from loading and saving.
// Usage: kill_driver SAVER ROUNDS [FILE]   (KILL_SEED=n repeats a run)
// FILE is BRIVELLE.DAT (the default) or BRIVELLE.CFG, the file the saver writes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "kill_contents.h"
#include "kill_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int Fail(const std::string& why, const fs::path& directory) {
    std::fprintf(stderr, "kill test: %s\n", why.c_str());
    std::string log = ReadBytes(directory / "saver.log");
    if (!log.empty()) std::fprintf(stderr, "saver said: %s\n", log.c_str());
    return 1;
}

struct Saver {
    pid_t Pid = -1;
    int Progress = -1;  // one byte per finished save
};

Saver StartSaver(const char* saver, const fs::path& directory, const char* count) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(2);
    Saver s;
    s.Pid = fork();
    if (s.Pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        int log = open((directory / "saver.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) dup2(log, STDERR_FILENO);
        close(fds[0]);
        execl(saver, saver, directory.c_str(), count, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    s.Progress = fds[0];
    return s;
}

// Bounded: a saver that makes no progress for ten seconds has hung.
bool AwaitSaves(const Saver& s, int saves) {
    char byte;
    for (int i = 0; i < saves; ++i) {
        pollfd p{s.Progress, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1 || read(s.Progress, &byte, 1) != 1) return false;
    }
    return true;
}

int Finish(Saver& s) {
    int status = 0;
    waitpid(s.Pid, &status, 0);
    close(s.Progress);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const char* saver = argv[1];
    const int rounds = std::atoi(argv[2]);
    const std::string file = argc > 3 ? argv[3] : "BRIVELLE.DAT";
    const bool config = file == "BRIVELLE.CFG";
    alarm(120);  // the whole test is bounded, whatever hangs
    unsigned seed = std::getenv("KILL_SEED") ? static_cast<unsigned>(std::atol(std::getenv("KILL_SEED")))
                                             : static_cast<unsigned>(Clock::now().time_since_epoch().count());
    std::mt19937 random(seed);

    // A real disk, not tmpfs: the kill must be able to land inside a slow fsync.
    std::string pattern = (fs::temp_directory_path() / "bvconfig-kill.XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path directory = pattern;
    const std::string a = config ? KillConfigBytes('A') : KillFileBytes('A');
    const std::string b = config ? KillConfigBytes('B') : KillFileBytes('B');
    std::ofstream(directory / file, std::ios::binary) << a;

    // How long one load and save takes here, so the kills spread over whole saves.
    Saver timing = StartSaver(saver, directory, "40");
    auto started = Clock::now();
    bool timed = AwaitSaves(timing, 40);
    double save_us = std::chrono::duration<double, std::micro>(Clock::now() - started).count() / 40;
    if (!timed || Finish(timing) != 0) return Fail("the saver does not save", directory);

    std::uniform_real_distribution<double> moment(0, 3 * save_us);
    int killed_mid_save = 0, settled = 0;
    for (int round = 0; round < rounds; ++round) {
        Saver s = StartSaver(saver, directory, "-1");
        // The first save ends before the kill: a leftover from the last kill did not stop it.
        if (!AwaitSaves(s, 1)) {
            kill(s.Pid, SIGKILL);
            Finish(s);
            return Fail("round " + std::to_string(round) + ": the saver made no save", directory);
        }
        std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(moment(random)));
        kill(s.Pid, SIGKILL);
        int status = Finish(s);
        if (!WIFSIGNALED(status))
            return Fail("round " + std::to_string(round) + ": the saver ended by itself, status " +
                            std::to_string(WEXITSTATUS(status)),
                        directory);
        std::string now = ReadBytes(directory / file);
        if (now != a && now != b) {
            // Killed inside the rewrite in place: the next run settles it from the journal.
            ++settled;
            if (Leftovers(directory, file) == 0)
                return Fail("round " + std::to_string(round) + ": " + file + " is torn and no journal was left",
                            directory);
            Saver settle = StartSaver(saver, directory, "0");
            int settled_status = Finish(settle);
            if (!WIFEXITED(settled_status) || WEXITSTATUS(settled_status) != 0)
                return Fail("round " + std::to_string(round) + ": the next run could not settle the journal", directory);
            now = ReadBytes(directory / file);
        }
        if (now != a && now != b)
            return Fail("round " + std::to_string(round) + " (seed " + std::to_string(seed) +
                            "): " + file + " is neither content, " + std::to_string(now.size()) + " bytes",
                        directory);
        killed_mid_save = Leftovers(directory, file);
    }

    // With every leftover still there, a run loads and saves as usual.
    Saver last = StartSaver(saver, directory, "3");
    bool saved = AwaitSaves(last, 3);
    int status = Finish(last);
    if (!saved || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Fail("a run after the kills could not save", directory);
    std::string final_bytes = ReadBytes(directory / file);
    if (final_bytes != a && final_bytes != b) return Fail("the last run left neither content", directory);

    std::printf("%d kills (seed %u, a save takes %.0f us); %d left the file mid-rewrite, settled by the next run; %d left a journal behind\n",
                rounds, seed, save_us, settled, killed_mid_save);
    std::error_code ignored;
    fs::remove_all(directory, ignored);
    return 0;
}
