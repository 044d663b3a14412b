// The command line as separate processes racing each other and a door node on
// one door directory: every change of every side must be in the files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "cli/cli_fixture.h"
#include "door/config_file.h"
#include "support/door_node_process.h"

extern char** environ;

namespace {

// The real program, its output thrown away; its pid.
pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::vector<std::string> FileLines(const std::string& name) {
    std::istringstream in(ReadFileBytes(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "a line without CR LF: " << line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class CliProcessesTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        MakeDoorDirectory();
    }
};

// The kinds of door node a board runs beside bvconfig: the door's own writer
// (open, wait for the lock, read, rewrite in place, no look at the path), one
// that locks a file renamed over the path anew, and one that renames a new
// file over the path. bvconfig rewrites in place, so none of them loses a
// change of bvconfig's, nor bvconfig one of theirs.
const char* const NodeKinds[] = {"--ordinary", "--recheck", "--rename"};

// Posts of the command line and of a door node at once, fewer than the nine
// the listing keeps: none may be lost, none doubled, none torn.
TEST_F(CliProcessesTest, PostsOfManyProcessesAndADoorNodeAreAllKept) {
    for (const char* kind : NodeKinds) {
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(std::string(kind) + " round " + std::to_string(round));
            std::remove("BRIVELLE.DAT");
            std::vector<pid_t> posters;
            pid_t node = StartNode({kind, "append", "BRIVELLE.DAT", "4", "NODE"}, false);
            for (int i = 1; i <= 5; ++i)
                posters.push_back(Spawn({BV_BINARY, "automsg", "post", "--name", "CLI" + std::to_string(i),
                                         "Post " + std::to_string(i)}));
            for (pid_t pid : posters) EXPECT_EQ(WaitFor(pid), 0);
            EXPECT_EQ(WaitFor(node), 0);
            std::vector<std::string> lines = FileLines("BRIVELLE.DAT");
            std::multiset<std::string> posters_seen;
            for (const std::string& line : lines) posters_seen.insert(line.substr(0, line.find('~')));
            EXPECT_EQ(lines.size(), 9u);
            for (int i = 1; i <= 5; ++i) EXPECT_EQ(posters_seen.count("CLI" + std::to_string(i)), 1u) << i;
            EXPECT_EQ(posters_seen.count("NODE"), 4u);
        }
    }
}

// Settings set by many processes at once, while a door node rewrites another
// setting and a console saves its topic with S again and again: every one of
// them is in the file at the end.
TEST_F(CliProcessesTest, SettingsOfManyProcessesADoorNodeAndAConsoleAreAllKept) {
    for (const char* kind : NodeKinds) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(kind) + " round " + std::to_string(round));
            std::remove("BRIVELLE.CFG");
            pid_t node = StartNode({kind, "set", "BRIVELLE.CFG", "SY:", "Node ", "20"}, false);
            // The console's S: the settings the sysop changed, on top of the file as it is now.
            pid_t console = fork();
            if (console == 0) {
                DoorSettingsRecord settings;
                LoadedConfig loaded;
                for (int i = 1; i <= 10; ++i) {
                    if (!LoadDoorSettingsFile(settings, loaded, {}).Ok) _exit(1);
                    settings.TopicSentence = "Topic " + std::to_string(i);
                    if (!SaveDoorSettingsFile(settings, loaded, {}).Result.Ok) _exit(2);
                }
                _exit(0);
            }
            std::vector<pid_t> setters;
            for (int k = 1; k <= 9; ++k)
                setters.push_back(
                    Spawn({BV_BINARY, "config", "set", "F" + std::to_string(k), "Macro " + std::to_string(k)}));
            setters.push_back(Spawn({BV_BINARY, "config", "set", "MS", "900"}));
            for (pid_t pid : setters) EXPECT_EQ(WaitFor(pid), 0);
            EXPECT_EQ(WaitFor(node), 0);
            EXPECT_EQ(WaitFor(console), 0);
            std::vector<std::string> lines = FileLines("BRIVELLE.CFG");
            std::multiset<std::string> present(lines.begin(), lines.end());
            for (int k = 1; k <= 9; ++k)
                EXPECT_EQ(present.count("F" + std::to_string(k) + ":Macro " + std::to_string(k)), 1u) << k;
            EXPECT_EQ(present.count("MS:900"), 1u);
            EXPECT_EQ(present.count("TS:Topic 10"), 1u) << "the console's last save is lost";
            EXPECT_EQ(present.count("SY:Node 20"), 1u) << "the node's last setting is lost";
            EXPECT_EQ(lines.size(), 12u) << "a setting doubled";
        }
    }
}

}  // namespace
