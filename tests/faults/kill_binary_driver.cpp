// The real bvconfig in a pseudo-terminal, adding posts through its screens, is
// killed with SIGKILL at random moments around its saves: after every kill
// BRIVELLE.DAT holds the posts from before the add or from after it, whole
// (killed inside the rewrite, once the next run settled it from the journal),
// and the next run lists and saves as usual whatever journal was left.
// Usage: kill_binary_driver BVCONFIG ROUNDS      (KILL_SEED=n repeats a run)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kill_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

std::string Today() {
    std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", std::localtime(&now));
    return text;
}

struct Program {
    pid_t Pid = -1;
    int Terminal = -1;
    std::string Output;
};

Program Start(const char* bvconfig, const fs::path& directory) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    Program p;
    p.Pid = forkpty(&p.Terminal, nullptr, nullptr, &size);
    if (p.Pid == 0) {
        if (chdir(directory.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(bvconfig, bvconfig, static_cast<char*>(nullptr));
        _exit(127);
    }
    return p;
}

// Reads what the program paints until `deadline`; true once `text` has shown
// after `from`. Bounded, so a hung program fails the test instead of hanging it.
bool ReadUntil(Program& p, const std::string& text, size_t from, Clock::time_point deadline) {
    char buffer[4096];
    for (;;) {
        if (!text.empty() && p.Output.find(text, from) != std::string::npos) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return text.empty();
        pollfd poll_fd{p.Terminal, POLLIN, 0};
        if (poll(&poll_fd, 1, static_cast<int>(left)) <= 0) continue;
        ssize_t n = read(p.Terminal, buffer, sizeof buffer);
        if (n <= 0) return false;
        p.Output.append(buffer, static_cast<size_t>(n));
    }
}

bool Expect(Program& p, const std::string& text, size_t from) {
    return ReadUntil(p, text, from, Clock::now() + std::chrono::seconds(10));
}

void Type(Program& p, const std::string& keys) {
    if (write(p.Terminal, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::exit(2);
}

// Types an answer and waits for the next prompt, which is drawn once the
// settling pause after the answer is over.
bool Answer(Program& p, const std::string& keys, const std::string& next_prompt) {
    size_t mark = p.Output.size();
    Type(p, keys);
    return Expect(p, next_prompt, mark);
}

// Waits (bounded) until the program creates its journal beside the door
// file, reading its output meanwhile so it never blocks on the terminal.
bool AwaitTemporaryFile(Program& p, int watch) {
    auto deadline = Clock::now() + std::chrono::seconds(5);
    alignas(inotify_event) char events[4096];
    while (Clock::now() < deadline) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {p.Terminal, POLLIN, 0}};
        if (poll(fds, 2, 100) <= 0) continue;
        if (fds[1].revents & POLLIN) {
            char buffer[4096];
            ssize_t n = read(p.Terminal, buffer, sizeof buffer);
            if (n > 0) p.Output.append(buffer, static_cast<size_t>(n));
        }
        if (!(fds[0].revents & POLLIN)) continue;
        ssize_t n = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && std::string(event->name).rfind(".BRIVELLE.DAT.", 0) == 0) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

// The next run, as a command that reads the file: it settles a journal a kill left.
bool Settle(const char* bvconfig, const fs::path& directory) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(bvconfig, bvconfig, "-d", directory.c_str(), "automsg", "list", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && Leftovers(directory) == 0;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "kill test: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string program = fs::absolute(argv[1]).string();  // the child changes directory first
    const char* bvconfig = program.c_str();
    const int rounds = std::atoi(argv[2]);
    alarm(170);
    unsigned seed = std::getenv("KILL_SEED") ? static_cast<unsigned>(std::atol(std::getenv("KILL_SEED")))
                                             : static_cast<unsigned>(Clock::now().time_since_epoch().count());
    std::mt19937 random(seed);

    std::string pattern = (fs::temp_directory_path() / "bvconfig-kill-binary.XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path directory = pattern;
    const fs::path file = directory / "BRIVELLE.DAT";
    const std::string today = Today();
    {
        std::ofstream out(file, std::ios::binary);
        for (int n = 1; n <= 5; ++n) out << "Seed " << n << "~" << today << "~seed post " << n << "\r\n";
    }

    // Half the kills anywhere in the settling pause and the save after the last
    // answer; half within 3 ms of the journal's creation, inside the rewrite.
    std::uniform_real_distribution<double> anywhere(0, 150), in_write(0, 3);
    std::uniform_int_distribution<int> adds_before_kill(0, 1);
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, directory.c_str(), IN_CREATE) < 0) return 2;
    int posts = 0, kept_old = 0, took_new = 0, settled = 0;
    for (int round = 0; round < rounds; ++round) {
        Program p = Start(bvconfig, directory);
        // The main menu; then the editor, which lists (and so loads) the file.
        if (!Expect(p, "utoMessage Editor", 0) || !Answer(p, "A", "elete One"))
            return Fail("round " + std::to_string(round) + ": bvconfig did not list the posts");
        int adds = adds_before_kill(random);
        for (int add = 0;; ++add) {
            const std::string before = ReadBytes(file);
            const std::string text = "post " + std::to_string(++posts);
            bool typed = Answer(p, "A", "Name") && Answer(p, "Killer\r", "Month") &&
                         Answer(p, "\r", "Day") && Answer(p, "\r", "Year") &&
                         Answer(p, "\r", "AutoMessage");
            if (!typed) {
                std::fwrite(p.Output.data(), 1, p.Output.size(), stderr);
                return Fail("round " + std::to_string(round) + ": a prompt did not come");
            }
            std::vector<std::string> expected = CrLfLines(before);
            if (expected.size() >= 9) expected.erase(expected.begin());
            expected.push_back("Killer~" + today + "~" + text);
            size_t mark = p.Output.size();
            char stale[4096];
            while (read(watch, stale, sizeof stale) > 0) {
            }  // the creations of earlier saves
            Type(p, text + "\r");
            if (add == adds) {
                bool at_write = random() % 2 == 0;
                if (at_write && !AwaitTemporaryFile(p, watch)) return Fail("the save made no journal");
                double ms = at_write ? in_write(random) : anywhere(random);
                ReadUntil(p, "", mark, Clock::now() + std::chrono::microseconds(static_cast<long>(ms * 1000)));
                kill(p.Pid, SIGKILL);
                int status = 0;
                waitpid(p.Pid, &status, 0);
                close(p.Terminal);
                std::string now = ReadBytes(file);
                if (now != before && CrLfLines(now) != expected && Leftovers(directory) > 0) {
                    // Killed inside the rewrite in place: the next run settles it from the journal.
                    ++settled;
                    if (!Settle(bvconfig, directory))
                        return Fail("round " + std::to_string(round) + ": the next run could not settle the journal");
                    now = ReadBytes(file);
                }
                if (now == before) {
                    ++kept_old;
                } else if (CrLfLines(now) == expected && now.size() >= 2 && now.substr(now.size() - 2) == "\r\n") {
                    ++took_new;
                } else {
                    return Fail("round " + std::to_string(round) + " (seed " + std::to_string(seed) +
                                "): BRIVELLE.DAT is neither the old posts nor the new ones, " +
                                std::to_string(now.size()) + " bytes");
                }
                break;
            }
            if (!Expect(p, "elete One", mark)) return Fail("round " + std::to_string(round) + ": no listing after a save");
            if (CrLfLines(ReadBytes(file)) != expected) return Fail("round " + std::to_string(round) + ": a save was wrong");
        }
    }
    std::printf("%d kills of bvconfig (seed %u): %d kept the old posts, %d had the new one (%d settled by the next "
                "run); %d journals left\n",
                rounds, seed, kept_old, took_new, settled, Leftovers(directory));
    std::error_code ignored;
    fs::remove_all(directory, ignored);
    return 0;
}
