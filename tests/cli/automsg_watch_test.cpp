// bvconfig automsg watch through the real program beside door nodes: every
// post the nodes write appears once, in order; the watcher ends quietly by
// SIGTERM, SIGINT and the end of its reader, with 74 when its directory is
// gone, and never changes the file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_binary.h"
#include "cli/cli_fixture.h"
#include "support/door_node_process.h"

namespace {

using Clock = std::chrono::steady_clock;
// Only a bound for a watcher that fails: a passing test takes far less.
constexpr auto GiveUpAfter = std::chrono::seconds(20);

// The watcher as a process of its own, its output read through a pipe.
struct Watcher {
    pid_t Pid = -1;
    int Out = -1;
    FILE* Err = nullptr;
    std::string Pending;

    void Start(const std::vector<std::string>& arguments) {
        std::vector<std::string> args = arguments;
        args.insert(args.begin(), BV_BINARY);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        Err = std::tmpfile();
        Pid = fork();
        if (Pid == 0) {
            dup2(ends[1], STDOUT_FILENO);
            dup2(fileno(Err), STDERR_FILENO);
            signal(SIGPIPE, SIG_DFL);
            execv(BV_BINARY, argv.data());
            _exit(127);
        }
        close(ends[1]);
        Out = ends[0];
    }
    // The next whole line of output; false when none came in time or the output ended.
    bool NextLine(std::string& line, Clock::time_point until) {
        for (;;) {
            if (size_t end = Pending.find('\n'); end != std::string::npos) {
                line = Pending.substr(0, end);
                Pending.erase(0, end + 1);
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return false;
            pollfd wait = {Out, POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(Out, buffer, sizeof buffer);
            if (n <= 0) return false;
            Pending.append(buffer, static_cast<size_t>(n));
        }
    }
    std::vector<std::string> Lines(size_t count) {
        std::vector<std::string> lines;
        const auto until = Clock::now() + GiveUpAfter;
        for (std::string line; lines.size() < count && NextLine(line, until);) lines.push_back(line);
        return lines;
    }
    // Once the handlers are in place (SIGTERM caught), a signal finds the watcher ready.
    bool Ready() {
        const auto until = Clock::now() + GiveUpAfter;
        while (Clock::now() < until) {
            std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGTERM - 1))))
                    return true;
            usleep(1000);
        }
        return false;
    }
    // The exit status (-1 after a signal) once it ended, killing it past the bound.
    int End(int* signal_number = nullptr) {
        int status = 0;
        const auto until = Clock::now() + GiveUpAfter;
        while (waitpid(Pid, &status, WNOHANG) == 0) {
            if (Clock::now() > until) {
                kill(Pid, SIGKILL);
                waitpid(Pid, &status, 0);
                ADD_FAILURE() << "the watcher did not end";
                break;
            }
            usleep(2000);
        }
        Pid = -1;
        if (signal_number) *signal_number = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string ErrorText() { return Err ? ReadAll(std::exchange(Err, nullptr)) : ""; }
    ~Watcher() {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
        if (Out >= 0) close(Out);
        if (Err) std::fclose(Err);
    }
};

// The watcher runs as its own process, on the machine's clock.
class AutomsgWatchTest : public DatedCliTest {
protected:
    void SetUp() override {
        DatedCliTest::SetUp();
        MakeDoorDirectory();
    }
    void WritePosts(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        WriteFileBytes("BRIVELLE.DAT", bytes);
    }
    std::string Post(const std::string& poster, const std::string& text) { return poster + "~" + Today + "~" + text; }
};

TEST_F(AutomsgWatchTest, EveryPostOfFiveNodesAppearsOnceInOrderAndTheFileIsNotChanged) {
    WritePosts({Post("Bob", "hello"), Post("Ann", "second")});
    Watcher watcher;
    watcher.Start({"automsg", "watch", "--json"});
    std::vector<std::string> listed = watcher.Lines(2);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(listed[0]),
              nlohmann::json::parse(R"({"number":1,"poster":"Bob","date":")" + Today +
                                    R"(","text":"hello","event":"listed"})"));
    constexpr int Nodes = 5, PostsEach = 40;
    std::vector<pid_t> nodes;
    for (int n = 1; n <= Nodes; ++n)
        nodes.push_back(StartNode({"append", "BRIVELLE.DAT", std::to_string(PostsEach), "N" + std::to_string(n)}, false));
    for (pid_t node : nodes) EXPECT_EQ(WaitFor(node), 0);
    const std::string written = ReadFileBytes("BRIVELLE.DAT");

    std::vector<std::string> lines = watcher.Lines(Nodes * PostsEach);
    ASSERT_EQ(lines.size(), static_cast<size_t>(Nodes * PostsEach));
    std::string extra;
    EXPECT_FALSE(watcher.NextLine(extra, Clock::now() + std::chrono::milliseconds(1500))) << "one too many: " << extra;
    ASSERT_TRUE(watcher.Ready());
    kill(watcher.Pid, SIGTERM);
    EXPECT_EQ(watcher.End(), 0);
    EXPECT_EQ(watcher.ErrorText(), "");

    std::map<std::string, int> next;  // each node's posts in the order it wrote them
    std::vector<std::string> in_file_order;
    for (const std::string& line : lines) {
        nlohmann::json post = nlohmann::json::parse(line);
        EXPECT_EQ(post["event"], "new");
        const std::string poster = post["poster"];
        EXPECT_EQ(post["text"], poster + " " + std::to_string(++next[poster])) << "once each, in order";
        in_file_order.push_back(poster + "~" + Today + "~" + std::string(post["text"]));
    }
    for (int n = 1; n <= Nodes; ++n) EXPECT_EQ(next["N" + std::to_string(n)], PostsEach);
    std::string expected = "Bob~" + Today + "~hello\r\nAnn~" + Today + "~second\r\n";
    for (const std::string& line : in_file_order) expected += line + "\r\n";
    EXPECT_EQ(written, expected) << "in the order the file holds them";
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), written) << "the watcher changed nothing";
}

// Posts as `list` prints them, then the new ones, one line each.
TEST_F(AutomsgWatchTest, PlainLinesAreThoseOfList) {
    WritePosts({Post("Bob", "hello")});
    Watcher watcher;
    watcher.Start({"automsg", "watch", "--interval", "0.2"});
    EXPECT_EQ(watcher.Lines(1), std::vector<std::string>{"1  " + Today + "  Bob: hello"});
    EXPECT_EQ(WaitFor(StartNode({"append", "BRIVELLE.DAT", "1", "Node"}, false)), 0);
    EXPECT_EQ(watcher.Lines(1), std::vector<std::string>{"2  " + Today + "  Node: Node 1"});
    ASSERT_TRUE(watcher.Ready());
    kill(watcher.Pid, SIGINT);
    EXPECT_EQ(watcher.End(), 0);
}

// A writer that renames a new file over the path, a file deleted and one made
// anew: the watcher reads what the path names.
TEST_F(AutomsgWatchTest, TheFileIsFollowedThroughARenameADeleteAndANewFile) {
    WritePosts({Post("Bob", "hello")});
    Watcher watcher;
    watcher.Start({"automsg", "watch", "--json"});
    ASSERT_EQ(watcher.Lines(1).size(), 1u);
    EXPECT_EQ(WaitFor(StartNode({"--rename", "append", "BRIVELLE.DAT", "1", "Renamer"}, false)), 0);
    std::vector<std::string> lines = watcher.Lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["poster"], "Renamer");
    ASSERT_EQ(std::remove("BRIVELLE.DAT"), 0);
    WritePosts({Post("Fresh", "a new file")});
    lines = watcher.Lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["text"], "a new file");
    EXPECT_EQ(nlohmann::json::parse(lines[0])["number"], 1);
    ASSERT_TRUE(watcher.Ready());
    kill(watcher.Pid, SIGTERM);
    EXPECT_EQ(watcher.End(), 0);
}

// It only reads: an empty file is not deleted, an old post not pruned, a
// malformed line not dropped; SIGTERM and SIGINT end it with 0.
TEST_F(AutomsgWatchTest, TheFileIsNeverChangedAndTheEndingSignalsExitWithZero) {
    const std::vector<std::string> contents = {"", "Old~01-01-1990~pruned by the editor\r\n",
                                               "no separator\r\n" + Post("Bob", "hello") + "\r\n"};
    for (const std::string& bytes : contents) {
        for (int signal_number : {SIGTERM, SIGINT}) {
            WriteFileBytes("BRIVELLE.DAT", bytes);
            Watcher watcher;
            watcher.Start({"automsg", "watch"});
            ASSERT_TRUE(watcher.Ready());
            usleep(300000);  // a few looks
            kill(watcher.Pid, signal_number);
            EXPECT_EQ(watcher.End(), 0) << signal_number;
            EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), bytes);
            struct stat info {};
            EXPECT_EQ(stat("BRIVELLE.DAT", &info), 0) << "still there";
        }
    }
}

// `| head -1` ends the watcher at once, though no post comes after the first line.
TEST_F(AutomsgWatchTest, HeadOneEndsIt) {
    WritePosts({Post("Bob", "hello"), Post("Ann", "second")});
    const auto started = Clock::now();
    FILE* shell = popen(("bash -c '\"" + std::string(BV_BINARY) + "\" automsg watch | head -1; echo \"${PIPESTATUS[0]}\"'").c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char line[256] = {};
    std::string out;
    while (std::fgets(line, sizeof line, shell)) out += line;
    int status = pclose(shell);
    EXPECT_EQ(out, "1  " + Today + "  Bob: hello\n0\n") << "the watcher's exit status last";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5)) << "not left waiting for a post to write";
}

// A reader gone before anything is written: noticed without a write; with
// posts to write, the quiet death of SIGPIPE, or 0 where SIGPIPE is ignored.
TEST_F(AutomsgWatchTest, AClosedPipeEndsItQuietly) {
    struct Case {
        bool Posts;
        bool IgnorePipe;
        int Status;
        int Signal;
    } const cases[] = {{false, false, 0, 0}, {true, false, -1, SIGPIPE}, {true, true, 0, 0}};
    for (const Case& c : cases) {
        if (c.Posts) WritePosts({Post("Bob", "hello")});
        else std::remove("BRIVELLE.DAT");
        BinaryRun run{{"automsg", "watch"}, Output::ClosedPipe};
        run.IgnoreBrokenPipe = c.IgnorePipe;
        BinaryOutcome outcome = RunBinary(run);
        EXPECT_EQ(outcome.Status, c.Status) << c.Posts << c.IgnorePipe;
        EXPECT_EQ(outcome.Signal, c.Signal);
        EXPECT_EQ(outcome.Err, "");
    }
}

TEST_F(AutomsgWatchTest, ADirectoryRemovedEndsItWith74AndTheReason) {
    ASSERT_EQ(mkdir("door", 0755), 0);
    WriteFileBytes("door/BRIVELLE.DAT", Post("Bob", "hello") + "\r\n");
    Watcher watcher;
    watcher.Start({"-d", "door", "automsg", "watch"});
    ASSERT_EQ(watcher.Lines(1).size(), 1u);
    ASSERT_EQ(std::remove("door/BRIVELLE.DAT"), 0);
    ASSERT_EQ(rmdir("door"), 0);
    EXPECT_EQ(watcher.End(), 74);
    EXPECT_EQ(watcher.ErrorText(), "bvconfig: door: the door directory was removed; nothing is left to watch\n");
}

// --once lists what list lists; with --json as the watch writes it, one object a line.
TEST_F(AutomsgWatchTest, OnceListsThePostsOfListOneObjectALine) {
    WritePosts({Post("Bob", "hello"), "Bad~99-99-2026~x", Post("Ann", "second")});
    CliOutcome watched = RunCli({"automsg", "watch", "--once"});
    EXPECT_EQ(watched.Status, 0);
    EXPECT_EQ(watched.Out, RunCli({"automsg", "list"}).Out);

    CliOutcome json = RunCli({"automsg", "watch", "--once", "--json"});
    EXPECT_EQ(json.Status, 0);
    nlohmann::json listed = nlohmann::json::parse(RunCli({"automsg", "list", "--json"}).Out);
    std::istringstream lines(json.Out);
    size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        SCOPED_TRACE(line);
        nlohmann::json object = nlohmann::json::parse(line);
        ASSERT_TRUE(object.is_object());
        ASSERT_LT(count, listed.size());
        EXPECT_EQ(object["event"], "listed");
        object.erase("event");
        EXPECT_EQ(object, listed[count]);
    }
    EXPECT_EQ(count, 2u);
}

TEST_F(AutomsgWatchTest, AnIntervalThatIsNoNumberOfSecondsIsAUsageError) {
    for (const char* interval : {"0", "0.05", "-1", "abc", "", "3601", "1e3", "1..2", "inf"}) {
        CliOutcome outcome = RunCli({"automsg", "watch", "--interval", interval});
        EXPECT_EQ(outcome.Status, 2) << interval;
        EXPECT_EQ(outcome.Err, std::string("bvconfig: --interval takes a number of seconds from 0.1 to 3600, not '") +
                                   interval + "'\nRun 'bvconfig automsg watch --help' for usage.\n")
            << interval;
    }
}

}  // namespace
