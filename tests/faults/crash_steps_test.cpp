// Every step of a change's transaction, a real bvconfig killed just before it
// (a preloaded library counts the file calls: each create, write, reserve,
// cut, flush, link, rename and unlink), then a door node of each kind makes
// its change, then the next bvconfig reads and writes. Whatever the step and
// the node: every change the node made is there, the file is the old or the
// new content with the node's change and the next run's on top, no NUL byte,
// every line CR LF, and the journal settled or kept aside and told.
//
// The node's change is as long as what the shrinking change takes off, in the
// middle of the file, so a journal that judged the file only by the new
// content and the old bytes under it would finish its rewrite over the node's
// change. Killed between its write and its cut, a shrinking change leaves the
// new content with the old tail behind it; a node that changes the file then
// builds on that, and the next run must keep the journal aside and say so.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
    int Status = -1;     // exit status, or 128 + the signal
    std::string Err;
};

// Runs a program in `directory` with `environment` added; bounded by alarm(2) in the child.
Ran RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    int err[2];
    if (pipe(err) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(err[0]);
        for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        alarm(30);
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(err[1]);
    Ran ran;
    char buffer[4096];
    ssize_t n;
    while ((n = read(err[0], buffer, sizeof buffer)) > 0) ran.Err.append(buffer, static_cast<size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ran.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ran;
}

std::string Today() {
    std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", std::localtime(&now));
    return text;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines of a file whose every line ends in CR LF; false when one does not.
bool CrLfLines(const std::string& bytes, std::vector<std::string>& lines) {
    lines.clear();
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) return false;
        std::string line = bytes.substr(start, end - start);
        if (line.find_first_of("\r\n") != std::string::npos) return false;
        lines.push_back(line);
        start = end + 2;
    }
    return true;
}

struct Change {
    const char* Name;
    const char* File;
    std::vector<std::string> Old, New;
    std::vector<std::string> Command;      // the killed change
    std::vector<std::string> NodeChange;   // after the door node's kind
    std::string NodeLine;                  // the line the node's change leaves
    std::vector<std::string> NextRead, NextWrite;
    // What the node's change and the next write make of the lines they find.
    std::function<std::vector<std::string>(std::vector<std::string>)> Later;
};

std::vector<Change> Changes() {
    const std::string today = Today();
    const std::vector<std::string> posts = {"Ann~" + today + "~first", "Xy~" + today + "~deleteme",
                                            "Cy~" + today + "~the last post"};
    const std::string node_post = "Node~" + today + "~Node 1";  // as long as the post deleted
    const std::string next_post = "Next~" + today + "~next post";
    std::vector<std::string> posted = posts;
    posted.push_back("Sysop~" + today + "~a post from cron");
    const std::vector<std::string> config = {"TS:the old topic", "MS:600", "DE:5"};
    auto posts_later = [node_post, next_post](std::vector<std::string> lines) {
        lines.push_back(node_post);
        lines.push_back(next_post);
        return lines;
    };
    auto config_later = [](std::vector<std::string> lines) {
        lines.push_back("AC:100");  // as long as the MS line unset
        // A setting set is one line, wherever the file had it.
        std::vector<std::string> set;
        bool done = false;
        for (const std::string& line : lines) {
            if (line.rfind("DE:", 0) != 0) set.push_back(line);
            else if (!done) set.push_back("DE:7");
            done = done || line.rfind("DE:", 0) == 0;
        }
        return set;
    };
    return {
        {"post (growing)", "BRIVELLE.DAT", posts, posted, {"automsg", "post", "--name", "Sysop", "a post from cron"},
         {"append", "BRIVELLE.DAT", "1", "Node"}, node_post, {"automsg", "list"},
         {"automsg", "post", "--name", "Next", "next post"}, posts_later},
        {"delete (shrinking)", "BRIVELLE.DAT", posts, {posts[0], posts[2]},
         {"automsg", "delete", "2", "--text", "deleteme", "--poster", "Xy"}, {"append", "BRIVELLE.DAT", "1", "Node"},
         node_post, {"automsg", "list"}, {"automsg", "post", "--name", "Next", "next post"}, posts_later},
        {"set (growing)", "BRIVELLE.CFG", config, {"TS:a longer topic for the whole board", "MS:600", "DE:5"},
         {"config", "set", "TS", "a longer topic for the whole board"}, {"set", "BRIVELLE.CFG", "AC:", "100", "1"},
         "AC:100", {"config", "get", "AC"}, {"config", "set", "DE", "7"}, config_later},
        {"unset (shrinking)", "BRIVELLE.CFG", config, {"TS:the old topic", "DE:5"}, {"config", "unset", "MS"},
         {"set", "BRIVELLE.CFG", "AC:", "100", "1"}, "AC:100", {"config", "get", "AC"}, {"config", "set", "DE", "7"},
         config_later},
    };
}

const char* const NodeKinds[] = {"--ordinary", "--recheck", "--fresh", "--rename"};

std::vector<std::string> Bvconfig(const std::string& directory, const std::vector<std::string>& command) {
    std::vector<std::string> arguments = {BV_BINARY, "-d", directory};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

std::vector<std::string> Preloaded(const std::string& variable) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {std::string("LD_PRELOAD=") + BV_KILL_SHIM,
            std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0", variable};
}

// What is left beside the door file: journals and undo records, kept aside or not.
std::vector<std::string> Beside(const fs::path& directory, const std::string& file, bool kept) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("." + file + ".bvconfig-", 0) != 0) continue;
        if ((name.find("-kept-") != std::string::npos) == kept) names.push_back(name);
    }
    return names;
}

class CrashStepsTest : public ::testing::Test {
protected:
    void SetUp() override { Scratch = EnterScratchDirectory(); }
    void TearDown() override { LeaveScratchDirectory(Scratch); }
    ScratchDirectory Scratch;
};

TEST_F(CrashStepsTest, NoKillAtAnyStepLosesANodesChange) {
    const fs::path here = fs::current_path();
    for (const Change& change : Changes()) {
        // The steps of the change, from a run that is not killed.
        const fs::path counted = here / "counted";
        fs::create_directory(counted);
        WriteFileBytes((counted / change.File).string(), Joined(change.Old));
        const std::string log = (here / "steps.log").string();
        Ran listed = RunProgram(Bvconfig(counted.string(), change.Command), Preloaded("BV_STEP_LOG=" + log));
        ASSERT_EQ(listed.Status, 0) << change.Name << ": " << listed.Err;
        ASSERT_EQ(ReadFileBytes((counted / change.File).string()), Joined(change.New)) << change.Name;
        std::vector<std::string> steps;
        {
            std::ifstream in(log);
            for (std::string step; std::getline(in, step);) steps.push_back(step);
        }
        fs::remove(log);
        fs::remove_all(counted);
        ASSERT_NE(std::find(steps.begin(), steps.end(), "unlink"), steps.end()) << change.Name << ": no journal step";
        std::string listing;
        for (const std::string& step : steps) listing += " " + step;
        std::printf("%s:%s\n", change.Name, listing.c_str());

        for (const char* kind : NodeKinds) {
            for (size_t step = 1; step <= steps.size(); ++step) {
                const std::string where = std::string(change.Name) + ", killed before step " + std::to_string(step) +
                                          " (" + steps[step - 1] + "), then a node " + kind;
                SCOPED_TRACE(where);
                const fs::path directory = here / "door";
                fs::remove_all(directory);
                fs::create_directory(directory);
                const std::string file = (directory / change.File).string();
                WriteFileBytes(file, Joined(change.Old));

                Ran killed = RunProgram(Bvconfig(directory.string(), change.Command),
                                 Preloaded("BV_KILL_AT=" + std::to_string(step)));
                ASSERT_EQ(killed.Status, 128 + SIGKILL) << killed.Err;
                // What the node finds: the old or the new content, or the interrupted cut.
                const std::string at_kill = ReadFileBytes(file);
                std::vector<std::string> found;
                EXPECT_TRUE(CrLfLines(at_kill, found)) << at_kill;
                const bool torn = at_kill != Joined(change.Old) && at_kill != Joined(change.New);
                if (torn) {
                    EXPECT_EQ(steps[step - 1], "truncate") << at_kill;
                }

                std::vector<std::string> node = {BV_DOOR_NODE, kind};
                node.push_back(change.NodeChange[0]);
                node.push_back(file);
                node.insert(node.end(), change.NodeChange.begin() + 2, change.NodeChange.end());
                ASSERT_EQ(RunProgram(node).Status, 0);

                Ran read = RunProgram(Bvconfig(directory.string(), change.NextRead));
                EXPECT_EQ(read.Status, 0) << read.Err;
                Ran write = RunProgram(Bvconfig(directory.string(), change.NextWrite));
                EXPECT_EQ(write.Status, 0) << write.Err;

                const std::string bytes = ReadFileBytes(file);
                std::vector<std::string> lines;
                EXPECT_EQ(bytes.find('\0'), std::string::npos);
                EXPECT_TRUE(CrLfLines(bytes, lines)) << bytes;
                EXPECT_NE(std::find(lines.begin(), lines.end(), change.NodeLine), lines.end()) << "the node's change";
                // The node's change and the next run's on top of what the node found.
                EXPECT_EQ(Sorted(lines), Sorted(change.Later(found))) << bytes;
                EXPECT_EQ(Beside(directory, change.File, false), std::vector<std::string>{}) << "a journal unsettled";
                const bool kept = !Beside(directory, change.File, true).empty();
                if (torn) {
                    EXPECT_TRUE(kept) << "an interrupted cut the node built on is kept aside";
                }
                if (kept) {
                    EXPECT_NE((read.Err + write.Err).find("kept aside"), std::string::npos) << read.Err << write.Err;
                }
            }
        }
    }
}

}  // namespace
