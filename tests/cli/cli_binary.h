// Runs the real program as a process of its own in the current directory, its
// standard output captured, sent to a file such as /dev/full, or to a pipe
// whose reader is gone.
#pragma once
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

enum class Output { Captured, DevFull, ClosedPipe };

struct BinaryRun {
    std::vector<std::string> Arguments;  // after the program's name
    Output Stdout = Output::Captured;
    bool IgnoreBrokenPipe = false;  // SIGPIPE ignored, as some callers leave it
    bool AsNobody = false;          // as an unprivileged user when the test runs as root
    std::vector<std::string> Environment{};  // NAME=VALUE for the program, beside the test's own
};

struct BinaryOutcome {
    int Status = -1;  // the exit status, or -1 when a signal ended it
    int Signal = 0;
    std::string Out;
    std::string Err;
};

inline std::string ReadAll(FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

inline BinaryOutcome RunBinary(const BinaryRun& run) {
    std::vector<std::string> arguments = run.Arguments;
    arguments.insert(arguments.begin(), BV_BINARY);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    int pipe_ends[2] = {-1, -1};
    if (run.Stdout == Output::ClosedPipe) {
        if (pipe(pipe_ends) != 0) return {};
        close(pipe_ends[0]);
    }
    pid_t pid = fork();
    if (pid == 0) {
        int target = fileno(out);
        if (run.Stdout == Output::DevFull) {
            std::FILE* full = std::fopen("/dev/full", "w");
            if (!full) _exit(120);
            target = fileno(full);
        } else if (run.Stdout == Output::ClosedPipe) {
            target = pipe_ends[1];
        }
        dup2(target, STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        signal(SIGPIPE, run.IgnoreBrokenPipe ? SIG_IGN : SIG_DFL);
        for (const std::string& setting : run.Environment) putenv(const_cast<char*>(setting.c_str()));
        if (run.AsNobody && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(121);
        execv(BV_BINARY, argv.data());
        _exit(127);
    }
    if (pipe_ends[1] >= 0) close(pipe_ends[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    BinaryOutcome outcome;
    if (WIFEXITED(status)) outcome.Status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.Signal = WTERMSIG(status);
    outcome.Out = ReadAll(out);
    outcome.Err = ReadAll(err);
    return outcome;
}
