// Runs the real program as a process of its own in the current directory, its
// standard output captured, sent to a file such as /dev/full, or to a pipe
// whose reader is gone.
#pragma once
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

enum class Output { Captured, DevFull, ClosedPipe };

struct BinaryRun {
    std::vector<std::string> Arguments;  // after the program's name
    Output Stdout = Output::Captured;
    bool IgnoreBrokenPipe = false;  // SIGPIPE ignored, as some callers leave it
    bool AsNobody = false;          // as an unprivileged user when the test runs as root, from a copy it can reach
    std::vector<std::string> Environment{};  // NAME=VALUE for the program, beside the test's own
};

struct BinaryOutcome {
    int Status = -1;  // the exit status, or -1 when a signal ended it
    int Signal = 0;
    std::string Out;
    std::string Err;
};

constexpr uid_t NobodyUser = 65534;

inline bool BecomeNobody() { return setgroups(0, nullptr) == 0 && setgid(NobodyUser) == 0 && setuid(NobodyUser) == 0; }

// The program where an unprivileged user may run it: the build tree can lie under
// a directory others cannot enter (a root sysop's home, a mktemp -d), so a copy
// goes into a directory of its own in the temporary directory, removed at exit.
struct ProgramCopy {
    std::string Directory;
    std::string Program;
    ProgramCopy() = default;
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;
    ~ProgramCopy() {
        std::error_code ignored;
        if (!Directory.empty()) std::filesystem::remove_all(Directory, ignored);
    }
};

inline bool MakeProgramCopy(ProgramCopy& copy) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bvconfig-program.XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    copy.Directory = pattern;
    std::error_code failed;
    std::filesystem::copy_file(BV_BINARY, copy.Directory + "/bvconfig", failed);
    if (failed || chmod(copy.Directory.c_str(), 0755) != 0 || chmod((copy.Directory + "/bvconfig").c_str(), 0755) != 0)
        return false;
    copy.Program = copy.Directory + "/bvconfig";
    return true;
}

// Made once a process, at the first run that needs it.
inline const std::string& ProgramForNobody() {
    static ProgramCopy copy;
    static const bool made = MakeProgramCopy(copy);
    static_cast<void>(made);
    return copy.Program;
}

// Why the unprivileged user cannot run the program's copy in the current
// directory, "" when it can (and when the test does not run as root).
inline std::string WhyNobodyCannotRun() {
    if (geteuid() != 0) return "";
    const std::string& program = ProgramForNobody();
    if (program.empty()) return "the program could not be copied to the temporary directory";
    pid_t pid = fork();
    if (pid == 0) {
        if (!BecomeNobody()) _exit(1);
        if (access(program.c_str(), X_OK) != 0) _exit(2);
        _exit(access(".", R_OK | X_OK) == 0 ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (code == 1) return "cannot become the user nobody (uid 65534)";
    if (code == 2) return "the user nobody cannot reach " + program + " (the temporary directory is closed to it)";
    if (code == 3) return "the user nobody cannot enter the test's directory (the temporary directory is closed to it)";
    return "";
}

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
    // The copy is made here, not in the child, so this process removes it at exit.
    const bool as_nobody = run.AsNobody && geteuid() == 0;
    const std::string program = as_nobody ? ProgramForNobody() : std::string(BV_BINARY);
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
        if (as_nobody && !BecomeNobody()) _exit(121);
        execv(program.c_str(), argv.data());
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
