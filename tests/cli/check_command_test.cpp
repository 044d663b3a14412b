#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "door/door_file_testing.h"
#include "cli/cli_fixture.h"
#include "door/door_file.h"
#include "platform/content_hash.h"
#include "door/door_journal.h"
#include "platform/clock.h"
#include "platform/system_clock.h"
#include "platform/files.h"
#include "support/door_node_process.h"
#include "support/mount_table.h"

namespace {

using CheckCommandTest = DatedCliTest;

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
    ASSERT_EQ(findings.size(), 10u);  // lines 1 and 2 never read, 3 to 10 not listed
    EXPECT_EQ(findings[0]["file"], "BRIVELLE.DAT");
    EXPECT_EQ(findings[0]["line"], 1);
    EXPECT_NE(findings[0]["reason"].get<std::string>().find("only the last 17 usable lines are"), std::string::npos);
    EXPECT_EQ(findings[2]["line"], 3);
    EXPECT_NE(findings[2]["reason"].get<std::string>().find("only the last 9 posts are"), std::string::npos);
    EXPECT_EQ(findings[9]["line"], 10);
}

// A change a dead writer left unfinished, kept aside as the file changed since:
// check names where it is and what it holds, until the sysop decides.
TEST_F(CheckCommandTest, AJournalKeptAsideIsReported) {
    WriteFileBytes("BRIVELLE.DAT", "P1~12-01-" + Year + "~post\r\n");
    DoorJournal journal;
    journal.OldLength = 40;
    journal.OldTailHash = ContentHash(std::string(40, 'o'));
    journal.New = "P1~12-01-" + Year + "~post\r\nP2~12-01-" + Year + "~new\r\n";
    WriteFileBytes(".BRIVELLE.DAT.bvconfig-journal-kept-7-1", EncodeDoorJournal(journal));
    CliOutcome text = RunCli({"check"});
    EXPECT_EQ(text.Status, 1);
    EXPECT_EQ(text.Out, ".BRIVELLE.DAT.bvconfig-journal-kept-7-1: the journal of a change of BRIVELLE.DAT that a "
                        "program died making and that could not be finished, as the file changed since: it holds 2 "
                        "lines (" + std::to_string(journal.New.size()) + " bytes) that were to replace the file's 40 bytes\n");
    nlohmann::json findings = nlohmann::json::parse(RunCli({"check", "--json"}).Out);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_TRUE(findings[0]["line"].is_null());
}

std::vector<std::string> OutputLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A junk file of any size: check says where it stopped and counts what it does not print.
TEST_F(CheckCommandTest, BigJunkIsCheckedUpToALimitThatIsNamed) {
    std::string junk;
    for (int i = 0; i < 100005; ++i) junk += "junk\r\n";
    WriteFileBytes("BRIVELLE.DAT", junk);
    std::vector<std::string> all = OutputLines(RunCli({"check", "--max-findings", "0"}).Out);
    ASSERT_EQ(all.size(), 100001u);
    EXPECT_EQ(all.back(), "BRIVELLE.DAT:100001: not checked, with every line after it: check stops after 100000 lines");
    CliOutcome capped = RunCli({"check"});
    EXPECT_EQ(capped.Status, 1);
    std::vector<std::string> some = OutputLines(capped.Out);
    ASSERT_EQ(some.size(), 101u);
    EXPECT_EQ(some[99], "BRIVELLE.DAT:100: ignored: empty, or no \"~\"");
    EXPECT_EQ(some[100], "BRIVELLE.DAT: 99901 more findings not shown (--max-findings 0 shows them all)");
}

TEST_F(CheckCommandTest, AtMostTheGivenFindingsOfEachFileAreShownWithACountOfTheRest) {
    WriteFileBytes("BRIVELLE.CFG", "XX:1\r\nYY:2\r\nZZ:3\r\n");
    WriteFileBytes("BRIVELLE.DAT", "a\r\nb\r\n");
    EXPECT_EQ(RunCli({"check", "--max-findings", "2"}).Out,
              "BRIVELLE.CFG:1: ignored: unknown key \"XX:\"\nBRIVELLE.CFG:2: ignored: unknown key \"YY:\"\n"
              "BRIVELLE.CFG: 1 more finding not shown (--max-findings 0 shows them all)\n"
              "BRIVELLE.DAT:1: ignored: empty, or no \"~\"\nBRIVELLE.DAT:2: ignored: empty, or no \"~\"\n");
    nlohmann::json findings = nlohmann::json::parse(RunCli({"check", "--json", "--max-findings", "1"}).Out);
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_TRUE(findings[1]["line"].is_null());
    EXPECT_EQ(findings[1]["file"], "BRIVELLE.CFG");
    EXPECT_EQ(findings[1]["more"], 2);
    EXPECT_EQ(findings[3]["more"], 1);
}

// What the listing drops and what `config set` would cut are named.
TEST_F(CheckCommandTest, DroppedCharactersAndLinesTooLongForASaveAreNamed) {
    WriteFileBytes("BRIVELLE.DAT", "A~12-01-" + Year + "~tab\there \x01\r\nB~12-01-" + Year + "~caf\x82\r\n");
    EXPECT_EQ(RunCli({"check"}).Out,
              "BRIVELLE.DAT:1: characters outside 32 to 126 dropped\nBRIVELLE.DAT:2: characters outside 32 to 126 dropped\n");
    std::remove("BRIVELLE.DAT");
    std::string file = "TS:" + std::string(70000, 't') + "\r\n";
    for (int i = 2; i <= 9999; ++i) file += "\r\n";
    file += "XX:" + std::string(70000, 'x') + "\r\nMS:900\r\n";
    WriteFileBytes("BRIVELLE.CFG", file);
    std::vector<std::string> lines = OutputLines(RunCli({"check", "--max-findings", "0"}).Out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "BRIVELLE.CFG:1: cut to 69 characters");
    EXPECT_EQ(lines[1], "BRIVELLE.CFG:1: longer than 65536 bytes: 'config set' cuts it to 65536");
    EXPECT_EQ(lines[lines.size() - 3], "BRIVELLE.CFG:101: ignored with every line after it: only the first 100 lines are read");
    EXPECT_EQ(lines[lines.size() - 2], "BRIVELLE.CFG:10000: longer than 65536 bytes: 'config set' cuts it to 65536");
    EXPECT_EQ(lines.back(),
              "BRIVELLE.CFG:10001: dropped with every line after it by 'config set', which keeps the first 10000 lines");
}

TEST_F(CheckCommandTest, AnEmptyDirectoryHasNothingToReport) {
    CliOutcome outcome = RunCli({"check"});
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(RunCli({"check", "--json"}).Out, "[]\n");
}

// A lock held by another program past the wait: 75, nothing written; the
// file named by the directory as given.
TEST_F(CheckCommandTest, ALockHeldPastTheWaitExitsSeventyFive) {
    ASSERT_EQ(mkdir("nodes", 0755), 0);
    ASSERT_EQ(mkdir("nodes/3", 0755), 0);
    WriteFileBytes("nodes/3/BRIVELLE.CFG", "MS:600\r\n");
    pid_t node = StartNode({"hold", "nodes/3/BRIVELLE.CFG", "5"}, true);
    SetDoorLockWait(std::chrono::milliseconds(500));  // past the notice's quarter second
    CliOutcome set = RunCli({"-d", "nodes/3", "config", "set", "MS", "900"});
    CliOutcome get = RunCli({"config", "get", "MS", "-d", "nodes/3"});
    SetDoorLockWait(DoorLockWait);
    kill(node, SIGTERM);
    WaitFor(node);
    EXPECT_EQ(set.Status, 75);
    EXPECT_EQ(set.Err, "bvconfig: nodes/3/BRIVELLE.CFG is locked by another program; waiting...\n"
                       "bvconfig: nodes/3/BRIVELLE.CFG: cannot lock: locked by another program\n");
    EXPECT_EQ(get.Status, 75);
    EXPECT_EQ(ReadFileBytes("nodes/3/BRIVELLE.CFG"), "MS:600\r\n");
}

}  // namespace

namespace {

class CheckFileSystemTest : public CliTest {
protected:
    void TearDown() override {
        ForgetMountTable();
        CliTest::TearDown();
    }
};

// What check says of the door directory's file system: nothing on a local
// disk; on a network file system what it is and what it needs; never a finding.
TEST_F(CheckFileSystemTest, ANetworkFileSystemIsNamedWithWhatItNeedsAndIsNoFinding) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    MountCurrentDirectoryAs("ext4", "/dev/sda1");
    EXPECT_EQ(RunCli({"check"}).Out, "");
    EXPECT_EQ(RunCli({"check", "--json"}).Out, "[]\n");

    MountCurrentDirectoryAs("fuse.glusterfs", "board:door");
    CliOutcome text = RunCli({"check"});
    EXPECT_EQ(text.Status, 0) << text.Err;
    EXPECT_EQ(text.Out.rfind(".: on GlusterFS (fuse.glusterfs board:door at ", 0), 0u) << text.Out;
    EXPECT_NE(text.Out.find("locks are held by the server"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find(".: GlusterFS needs client options --entry-timeout=0 --attribute-timeout=0"), std::string::npos);
    EXPECT_NE(text.Out.find("volume options performance.stat-prefetch off"), std::string::npos);

    WriteFileBytes("BRIVELLE.CFG", "XX:1\r\n");
    CliOutcome json = RunCli({"check", "--json"});
    EXPECT_EQ(json.Status, 1) << "the file's finding, and only it, sets the status";
    nlohmann::json list = nlohmann::json::parse(json.Out);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["line"], 1);
    EXPECT_TRUE(list[1]["line"].is_null());
    EXPECT_EQ(list[1]["file"], ".");
    EXPECT_EQ(list[1]["file_system"]["name"], "GlusterFS");
    EXPECT_EQ(list[1]["file_system"]["type"], "fuse.glusterfs");
    EXPECT_EQ(list[1]["file_system"]["source"], "board:door");
    EXPECT_EQ(list[1]["file_system"]["locks"], "server");
    EXPECT_EQ(list[1]["file_system"]["network"], true);
    EXPECT_EQ(list[1]["file_system"]["needs"].size(), 2u);
}

TEST_F(CheckFileSystemTest, WhereLocksStayWithEachClientChangesAreRefusedUntilForced) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    MountCurrentDirectoryAs("fuse.sshfs", "door@board:/bbs");
    CliOutcome check = RunCli({"check"});
    EXPECT_EQ(check.Status, 0);
    EXPECT_NE(check.Out.find("on sshfs (fuse.sshfs door@board:/bbs at "), std::string::npos) << check.Out;
    EXPECT_NE(check.Out.find("changes are refused (see --force-local-locks)"), std::string::npos) << check.Out;

    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"config", "set", "MS", "900"}, {"automsg", "post", "Hello"}}) {
        CliOutcome refused = RunCli(change);
        EXPECT_EQ(refused.Status, 74);
        EXPECT_NE(refused.Err.find(": cannot write: locks on sshfs reach no other machine\n"), std::string::npos)
            << refused.Err;
        EXPECT_NE(refused.Err.find("GlusterFS or NFS"), std::string::npos) << "what to use instead: " << refused.Err;
    }
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:600\r\n");
    EXPECT_FALSE(ProbeFile("BRIVELLE.DAT").Exists);

    CliOutcome forced = RunCli({"config", "set", "MS", "900", "--force-local-locks"});
    EXPECT_EQ(forced.Status, 0) << forced.Err;
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:900\r\n");
    EXPECT_NE(RunCli({"--force-local-locks", "check"}).Out.find("changes made all the same"), std::string::npos);
    EXPECT_EQ(RunCli({"config", "set", "MS", "1000"}).Status, 74) << "the override lasts one run";
}

}  // namespace
