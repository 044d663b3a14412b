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

using CliProcessesTest = CliTest;

// Posts of the command line and of a door node at once, fewer than the nine
// the listing keeps: none may be lost, none torn.
TEST_F(CliProcessesTest, PostsOfManyProcessesAndADoorNodeAreAllKept) {
    for (int round = 0; round < 5; ++round) {
        std::remove("BRIVELLE.DAT");
        std::vector<pid_t> posters;
        pid_t node = StartNode({"append", "BRIVELLE.DAT", "4", "NODE"}, false);
        for (int i = 1; i <= 5; ++i)
            posters.push_back(Spawn({BV_BINARY, "automsg", "post", "--name", "CLI" + std::to_string(i),
                                     "Post " + std::to_string(i)}));
        for (pid_t pid : posters) EXPECT_EQ(WaitFor(pid), 0);
        EXPECT_EQ(WaitFor(node), 0);
        std::vector<std::string> lines = FileLines("BRIVELLE.DAT");
        std::set<std::string> posters_seen;
        for (const std::string& line : lines) posters_seen.insert(line.substr(0, line.find('~')));
        EXPECT_EQ(lines.size(), 9u) << "round " << round;
        for (int i = 1; i <= 5; ++i) EXPECT_TRUE(posters_seen.count("CLI" + std::to_string(i))) << i;
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("NODE~", 0) == 0; }),
                  4);
    }
}

// Settings set by many processes at once while a door node rewrites another
// setting in place: every one of them is in the file at the end.
TEST_F(CliProcessesTest, SettingsOfManyProcessesAndADoorNodeAreAllKept) {
    pid_t node = StartNode({"set", "BRIVELLE.CFG", "SY:", "Node ", "30"}, false);
    std::vector<pid_t> setters;
    for (int k = 1; k <= 9; ++k)
        setters.push_back(Spawn({BV_BINARY, "config", "set", "F" + std::to_string(k), "Macro " + std::to_string(k)}));
    setters.push_back(Spawn({BV_BINARY, "config", "set", "MS", "900"}));
    setters.push_back(Spawn({BV_BINARY, "config", "set", "TopicSentence", "A topic"}));
    for (pid_t pid : setters) EXPECT_EQ(WaitFor(pid), 0);
    EXPECT_EQ(WaitFor(node), 0);
    std::vector<std::string> lines = FileLines("BRIVELLE.CFG");
    std::set<std::string> present(lines.begin(), lines.end());
    for (int k = 1; k <= 9; ++k)
        EXPECT_TRUE(present.count("F" + std::to_string(k) + ":Macro " + std::to_string(k))) << k;
    EXPECT_TRUE(present.count("MS:900"));
    EXPECT_TRUE(present.count("TS:A topic"));
    EXPECT_TRUE(present.count("SY:Node 30")) << "the node's last setting is lost";
}

}  // namespace
