// Runs a program in a tmux pane the way an interactive shell runs a job: in its
// own process group that owns the terminal, so Ctrl-C reaches only the program.
// Afterwards it records how the program ended and the terminal's modes, prints
// a prompt below whatever the program left on the screen, and waits to be killed.
//
//   e2e_pane_run DIR program args...
//     DIR/pid     the program's process id, once it runs
//     DIR/status  "exit N", "signal N", or "signal N core" when it dumped core
//                 (the program may dump core up to the hard limit, so a test sees it)
//     DIR/stty    `stty -a` of the terminal after the program ended
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void WriteAtomically(const std::string& folder, const std::string& name, const std::string& text) {
    std::string path = folder + "/" + name;
    std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file) return;
    std::fputs(text.c_str(), file);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: e2e_pane_run DIR program args...\n");
        return 2;
    }
    std::string folder = argv[1];
    std::signal(SIGTTOU, SIG_IGN);  // taking the terminal back from the job
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        rlimit core = {};
        if (getrlimit(RLIMIT_CORE, &core) == 0) {
            core.rlim_cur = core.rlim_max;
            setrlimit(RLIMIT_CORE, &core);
        }
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        std::signal(SIGTTOU, SIG_DFL);
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    setpgid(child, child);
    tcsetpgrp(STDIN_FILENO, child);
    WriteAtomically(folder, "pid", std::to_string(child) + "\n");
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    tcsetpgrp(STDIN_FILENO, getpgrp());
    std::string stty = "stty -a > '" + folder + "/stty.tmp' 2>&1 && mv '" + folder + "/stty.tmp' '" + folder + "/stty'";
    [[maybe_unused]] int ran = std::system(stty.c_str());
    std::string ended = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) +
                                                  (WCOREDUMP(status) ? " core" : "")
                                            : "exit " + std::to_string(WEXITSTATUS(status));
    WriteAtomically(folder, "status", ended + "\n");
    std::fputs("e2e-prompt$ ", stdout);
    std::fflush(stdout);
    for (;;) pause();
}
