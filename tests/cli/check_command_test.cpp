#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"
#include "door/door_file.h"
#include "platform/clock.h"
#include "platform/system_clock.h"
#include "support/door_node_process.h"

namespace {

class CheckCommandTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        AttachSystemClock();
        Year = std::to_string(CurrentYear());
    }
    std::string Year;
};

TEST_F(CheckCommandTest, NamesEveryLineTheProgramWouldNotTakeWhole) {
    struct Case {
        std::string File, Bytes;
        std::vector<std::string> Findings;
    } const cases[] = {
        {"BRIVELLE.CFG", "MS:600\r\nTS:Topic\r\n", {}},
        {"BRIVELLE.CFG", "MS:abc\r\nXX:1\r\nab\r\n",
         {"BRIVELLE.CFG:1: not a number: read as 0", "BRIVELLE.CFG:1: read as 120", "BRIVELLE.CFG:2: ignored: unknown key",
          "BRIVELLE.CFG:3: ignored: shorter than 4 characters"}},
        {"BRIVELLE.CFG", "C1:20\r\nDE:2\r\nAC:-.99999999\r\nMS:5\r\nC2:15.5\r\nTT:1.5\r\nC3:.4\r\n",
         {"BRIVELLE.CFG:1: Colours1 20 is replaced by its default 15", "BRIVELLE.CFG:2: StartupDelay 2 is not what",
          "BRIVELLE.CFG:3: MinimumAccessLevel -1 is not what", "BRIVELLE.CFG:4: read as 120",
          "BRIVELLE.CFG:5: Colours2 15.5 is replaced by its default 11", "BRIVELLE.CFG:6: TitleFont 1.5 is not what",
          "BRIVELLE.CFG:7: Colours3 .4 is replaced by its default 9"}},
        {"BRIVELLE.CFG", "TS:" + std::string(70, 't') + "\r\nMS:600\r\nms:900\r\n",
         {"BRIVELLE.CFG:1: cut to 69 characters", "BRIVELLE.CFG:2: overridden by line 3"}},
        {"brivelle.dat", "A~12-01-YEAR~ok\r\n\r\nno tilde\r\nB~13-01-YEAR~x\r\nC~12-01-1990~old\r\nD~12-01-YEAR~\r\n",
         {"brivelle.dat:2: ignored", "brivelle.dat:3: ignored", "brivelle.dat:4: pruned by the listing: the month",
          "brivelle.dat:5: pruned by the listing: dated before last year", "brivelle.dat:6: pruned by the listing: no text"}},
        {"BRIVELLE.DAT", "A~12-01-YEAR~" + std::string(300, 'x') + "\r\n",
         {"BRIVELLE.DAT:1: cut to 255 characters", "BRIVELLE.DAT:1: text listed cut to 76 characters"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes);
        std::remove("BRIVELLE.CFG");
        std::remove("BRIVELLE.DAT");
        std::remove("brivelle.dat");
        std::string bytes = c.Bytes;
        for (size_t at; (at = bytes.find("YEAR")) != std::string::npos;) bytes.replace(at, 4, Year);
        WriteFileBytes(c.File, bytes);
        CliOutcome outcome = RunCli({"check"});
        EXPECT_EQ(outcome.Status, c.Findings.empty() ? 0 : 1) << outcome.Err;
        std::vector<std::string> lines;
        std::istringstream out(outcome.Out);
        for (std::string line; std::getline(out, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), c.Findings.size()) << outcome.Out;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.Findings[i], 0), 0u) << lines[i];
        EXPECT_EQ(ReadFileBytes(c.File), bytes) << "check changed the file";
    }
}

TEST_F(CheckCommandTest, PostsBeyondTheListedAndTheReadOnesAreNamed) {
    std::string file;
    for (int i = 1; i <= 19; ++i) file += "P" + std::to_string(i) + "~12-01-" + Year + "~post\r\n";
    WriteFileBytes("BRIVELLE.DAT", file);
    CliOutcome outcome = RunCli({"check", "--json"});
    EXPECT_EQ(outcome.Status, 1);
    nlohmann::json findings = nlohmann::json::parse(outcome.Out);
    ASSERT_EQ(findings.size(), 9u);  // lines 1 to 8 not listed, line 18 and after never read
    EXPECT_EQ(findings[0]["file"], "BRIVELLE.DAT");
    EXPECT_EQ(findings[0]["line"], 1);
    EXPECT_EQ(findings[8]["line"], 18);
    EXPECT_NE(findings[8]["reason"].get<std::string>().find("first 17"), std::string::npos);
}

TEST_F(CheckCommandTest, AnEmptyDirectoryHasNothingToReport) {
    CliOutcome outcome = RunCli({"check"});
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(RunCli({"check", "--json"}).Out, "[]\n");
}

// A lock held by another program past the wait: 75, nothing written.
TEST_F(CheckCommandTest, ALockHeldPastTheWaitExitsSeventyFive) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    pid_t node = StartNode({"hold", "BRIVELLE.CFG", "5"}, true);
    SetDoorLockWait(std::chrono::milliseconds(500));  // past the notice's quarter second
    CliOutcome set = RunCli({"config", "set", "MS", "900"});
    CliOutcome get = RunCli({"config", "get", "MS"});
    SetDoorLockWait(DoorLockWait);
    kill(node, SIGTERM);
    WaitFor(node);
    EXPECT_EQ(set.Status, 75);
    EXPECT_EQ(set.Err.rfind("bvconfig: BRIVELLE.CFG is locked by another program; waiting...\n", 0), 0u) << set.Err;
    EXPECT_NE(set.Err.find("bvconfig: BRIVELLE.CFG: cannot lock: locked by another program"), std::string::npos) << set.Err;
    EXPECT_EQ(get.Status, 75);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:600\r\n");
}

}  // namespace
