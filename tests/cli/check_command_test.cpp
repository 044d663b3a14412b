/*
 * Runs bvconfig's check command in the test's current directory and pins down its text, JSON and
 * exit status. A test writes door files under relative names, calls RunCli and compares the
 * result: a finding gives status 1, none gives 0. The first fixture covers bad file contents, a
 * leftover journal, a directory without door files and a lock held by another process. The second
 * hands RunCli a DoorRun naming a faked mount table, so that check and the writing commands meet
 * ext4, GlusterFS, NFS or sshfs; notes on the file system leave check's status alone.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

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
    // Findings holds the start of the expected output lines, not their whole wording. YEAR in
    // Bytes is replaced by the fixture's Year, since posts are pruned by date and a fixed year
    // would age out.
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
        // Both spellings go: where names are case-sensitive they are two files, and one left by an
        // earlier case would add its findings to this one.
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
        // The counts must agree before the loop below, which uses one index for both vectors; a
        // mismatch ends the test here instead of reading past the end of Findings.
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
    // With a four-digit year this is 20 bytes, while the journal below speaks of 40 old bytes with
    // another ending, so neither length nor tail hash fits and the change cannot be finished.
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
    // The finding concerns a whole file, so the JSON has null where a line number would stand.
    EXPECT_TRUE(findings[0]["line"].is_null());
}

// Splits output at its newlines. The newline that ends the last line adds no empty entry, and
// empty output gives an empty vector, so size() is the number of printed lines.
std::vector<std::string> OutputLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A junk file of any size: check says where it stopped and counts what it does not print.
TEST_F(CheckCommandTest, BigJunkIsCheckedUpToALimitThatIsNamed) {
    std::string junk;
    // Five lines more than the 100000 that check looks at, and none with a tilde, so each line it
    // does look at gives a finding.
    for (int i = 0; i < 100005; ++i) junk += "junk\r\n";
    WriteFileBytes("BRIVELLE.DAT", junk);
    std::vector<std::string> all = OutputLines(RunCli({"check", "--max-findings", "0"}).Out);
    ASSERT_EQ(all.size(), 100001u);
    EXPECT_EQ(all.back(), "BRIVELLE.DAT:100001: not checked, with every line after it: check stops after 100000 lines");
    CliOutcome capped = RunCli({"check"});
    EXPECT_EQ(capped.Status, 1);
    std::vector<std::string> some = OutputLines(capped.Out);
    // The default cap shows 100 findings, then the count of the 100000 - 100 = 99900 held back,
    // then the stopping line, which the cap does not touch.
    ASSERT_EQ(some.size(), 102u);
    EXPECT_EQ(some[99], "BRIVELLE.DAT:100: ignored: empty, or no \"~\"");
    EXPECT_EQ(some[100], "BRIVELLE.DAT: 99900 more findings not shown (--max-findings 0 shows them all)");
    EXPECT_EQ(some[101], all.back()) << "where it stopped is no finding to hide";

    // With a cap of 1 the JSON keeps the same order: the finding, an entry whose "more" is 100000
    // - 1, and one for the stop whose line is the first not checked.
    nlohmann::json list = nlohmann::json::parse(RunCli({"check", "--json", "--max-findings", "1"}).Out);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]["more"], 99999);
    EXPECT_EQ(list[2]["stopped_after"], 100000);
    EXPECT_EQ(list[2]["line"], 100001);
    EXPECT_EQ(list[2]["file"], "BRIVELLE.DAT");

    EXPECT_EQ(OutputLines(RunCli({"check", "--max-findings", "1"}).Out),
              (std::vector<std::string>{"BRIVELLE.DAT:1: ignored: empty, or no \"~\"",
                                        "BRIVELLE.DAT: 99999 more findings not shown (--max-findings 0 shows them all)",
                                        all.back()}));
}

// The cap counts per file, not for the run: BRIVELLE.CFG has three findings and shows two with a
// count of 1, while BRIVELLE.DAT has just two and gets no count line.
TEST_F(CheckCommandTest, AtMostTheGivenFindingsOfEachFileAreShownWithACountOfTheRest) {
    WriteFileBytes("BRIVELLE.CFG", "XX:1\r\nYY:2\r\nZZ:3\r\n");
    WriteFileBytes("BRIVELLE.DAT", "a\r\nb\r\n");
    EXPECT_EQ(RunCli({"check", "--max-findings", "2"}).Out,
              "BRIVELLE.CFG:1: ignored: unknown key \"XX:\"\nBRIVELLE.CFG:2: ignored: unknown key \"YY:\"\n"
              "BRIVELLE.CFG: 1 more finding not shown (--max-findings 0 shows them all)\n"
              "BRIVELLE.DAT:1: ignored: empty, or no \"~\"\nBRIVELLE.DAT:2: ignored: empty, or no \"~\"\n");
    // Capped at 1, the list runs finding, count, finding, count: 3 - 1 = 2 held back for
    // BRIVELLE.CFG and 2 - 1 = 1 for BRIVELLE.DAT.
    nlohmann::json findings = nlohmann::json::parse(RunCli({"check", "--json", "--max-findings", "1"}).Out);
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_TRUE(findings[1]["line"].is_null());
    EXPECT_EQ(findings[1]["file"], "BRIVELLE.CFG");
    EXPECT_EQ(findings[1]["more"], 2);
    EXPECT_EQ(findings[3]["more"], 1);
}

// What the listing drops and what `config set` would cut are named.
TEST_F(CheckCommandTest, DroppedCharactersAndLinesTooLongForASaveAreNamed) {
    // The first line holds two characters to drop, a tab and \x01, yet gives one finding; \x82 on
    // the second lies above the range.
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

// A directory without any door file is a typo or a mount that has dropped:
// a finding; one with only the door's log has nothing to report.
TEST_F(CheckCommandTest, ADirectoryWithoutDoorFilesIsAFinding) {
    // An empty directory: the finding names it as given with -d and has no line number, as there
    // is no file to point into.
    ASSERT_EQ(mkdir("node9", 0755), 0);
    CliOutcome outcome = RunCli({"-d", "node9", "check"});
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Out, "node9: no door files in node9\n");
    nlohmann::json list = nlohmann::json::parse(RunCli({"-d", "node9", "check", "--json"}).Out);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["file"], "node9");
    EXPECT_TRUE(list[0]["line"].is_null());
    EXPECT_EQ(list[0]["reason"], "no door files in node9");

    // Without -d the directory is named by its full path. The node9 directory made above lies in
    // it and does not count as a door file.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(RunCli({"check"}).Out, std::string(here) + ": no door files in " + here + "\n") << "named by its path";

    MakeDoorDirectory("node9");
    outcome = RunCli({"-d", "node9", "check"});
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(RunCli({"-d", "node9", "check", "--json"}).Out, "[]\n");
    EXPECT_EQ(ListDirectory("node9"), std::vector<std::string>{"BRIVELLE.LOG"}) << "check makes nothing";
}

// A lock held by another program past the wait: 75, nothing written; the
// file named by the directory as given.
TEST_F(CheckCommandTest, ALockHeldPastTheWaitExitsSeventyFive) {
    ASSERT_EQ(mkdir("nodes", 0755), 0);
    ASSERT_EQ(mkdir("nodes/3", 0755), 0);
    WriteFileBytes("nodes/3/BRIVELLE.CFG", "MS:600\r\n");
    // Another process has to hold the lock, as the expected message names the holder's pid. It
    // must hold it through both runs below, which wait up to 500 ms apiece.
    pid_t node = StartNode({"hold", "nodes/3/BRIVELLE.CFG", "5"}, true);
    DoorRun door;
    door.LockWait = std::chrono::milliseconds(500);  // past the notice's quarter second
    // Both runs happen while the child holds the lock. The checks come after it has been stopped
    // and reaped, so a failing one leaves no process behind. The two runs also show that -d is
    // taken before the command or after it.
    CliOutcome set = RunCli({"-d", "nodes/3", "config", "set", "MS", "900"}, door);
    CliOutcome get = RunCli({"config", "get", "MS", "-d", "nodes/3"}, door);
    kill(node, SIGTERM);
    WaitFor(node);
    EXPECT_EQ(set.Status, 75);
    EXPECT_EQ(set.Err, "bvconfig: nodes/3/BRIVELLE.CFG is locked by another program; waiting...\n"
                       "bvconfig: nodes/3/BRIVELLE.CFG: cannot lock: locked by pid " + std::to_string(node) + "\n");
    EXPECT_EQ(get.Status, 75);
    EXPECT_EQ(ReadFileBytes("nodes/3/BRIVELLE.CFG"), "MS:600\r\n");
}

}  // namespace

namespace {

// Fixture for runs on a file system the machine need not have. A test passes Door to
// MountCurrentDirectoryAs and then the same Door to RunCli, which is how the faked mount table
// reaches the command.
class CheckFileSystemTest : public CliTest {
protected:
    void TearDown() override {
        ForgetMountTable(Door);
        CliTest::TearDown();
    }
    DoorRun Door;  // names the test's mount table
};

// The GlusterFS client of the door directory as its mount shows it in .meta:
// started with `options`, its volume's layers `layers`.
void DescribeGlusterClient(const std::string& options, const std::vector<std::string>& layers) {
    // A test may describe the client twice; without this the layers of the first description would
    // stay beside those of the second.
    std::filesystem::remove_all(".meta");
    std::filesystem::create_directories(".meta/graphs/active");
    std::ofstream(".meta/cmdline") << "{ \n  \"Cmdlinestr\": \"/usr/sbin/glusterfs --process-name fuse "
                                      "--volfile-server=board --volfile-id=/door " << options << " /bbs/door\"\n}";
    for (const std::string& layer : layers) {
        // The part after the slash names the directory, and the type file keeps the whole name:
        // performance/md-cache becomes door-md-cache, with performance/md-cache in its type.
        const std::string directory = ".meta/graphs/active/door-" + layer.substr(layer.find('/') + 1);
        std::filesystem::create_directory(directory);
        std::ofstream(directory + "/type") << layer << "\n";
    }
}

// The options of the documented fstab line, as Debian's mount helper hands
// them to glusterfs: each NAME=VALUE as --NAME=VALUE.
std::string DocumentedMountOptions() {
    // Read from the manual's own file, so that a change there which brings back a fault makes the
    // tests below fail.
    std::istringstream lines(ReadFileBytes(std::string(BV_TESTS_DIR) + "/../docs/glusterfs.fstab"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string source, mount_point, type, options;
        fields >> source >> mount_point >> type >> options;
        std::string flags;
        std::istringstream each(options);
        // An option without "=" is left out: ro,entry-timeout=0 gives "--entry-timeout=0 ", whose
        // trailing blank keeps the next one apart. The first entry is used and later lines are not
        // read.
        for (std::string option; std::getline(each, option, ',');)
            if (option.find('=') != std::string::npos) flags += "--" + option + " ";
        return flags;
    }
    return "";
}

// What check says of the door directory's file system: nothing on a local
// disk; on GlusterFS what its client shows, each setting that loses other
// machines' changes with its fix; never a finding.
TEST_F(CheckFileSystemTest, AGlusterClientIsJudgedByWhatItShowsAndNeverAFinding) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    MountCurrentDirectoryAs(Door, "ext4", "/dev/sda1");
    EXPECT_EQ(RunCli({"check"}, Door).Out, "");
    EXPECT_EQ(RunCli({"check", "--json"}, Door).Out, "[]\n");

    MountCurrentDirectoryAs(Door, "fuse.glusterfs", "board:/door");
    // Starting without options means the defaults for both timeouts and fopen-keep-cache, three
    // faults; md-cache and quick-read add one each, protocol/client none. With the opening line
    // and the closing refusal that makes 7 lines.
    DescribeGlusterClient("", {"performance/md-cache", "performance/quick-read", "protocol/client"});
    CliOutcome text = RunCli({"check"}, Door);
    EXPECT_EQ(text.Status, 0) << text.Err;
    std::vector<std::string> lines = OutputLines(text.Out);
    ASSERT_EQ(lines.size(), 7u) << text.Out;
    EXPECT_EQ(lines[0].rfind(".: on GlusterFS (fuse.glusterfs board:/door at ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("): locks are held by the server, for every machine"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], ".: entry-timeout=1 (the default) loses other machines' changes: mount with entry-timeout=0");
    EXPECT_EQ(lines[2],
              ".: attribute-timeout=1 (the default) loses other machines' changes: mount with attribute-timeout=0");
    EXPECT_EQ(lines[3], ".: fopen-keep-cache (on by default where the kernel allows it) loses other machines' changes: "
                        "mount with direct-io-mode=enable (glusterfs itself: --fopen-keep-cache=off)");
    EXPECT_EQ(lines[4], ".: performance.stat-prefetch on loses other machines' changes: "
                        "gluster volume set door performance.stat-prefetch off");
    EXPECT_EQ(lines[5], ".: performance.quick-read on loses other machines' changes: "
                        "gluster volume set door performance.quick-read off");
    EXPECT_EQ(lines[6], ".: changes are refused (see --only-this-machine)");

    WriteFileBytes("BRIVELLE.CFG", "XX:1\r\n");
    CliOutcome json = RunCli({"check", "--json"}, Door);
    EXPECT_EQ(json.Status, 1) << "the file's finding, and only it, sets the status";
    nlohmann::json list = nlohmann::json::parse(json.Out);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["line"], 1);
    EXPECT_TRUE(list[1]["line"].is_null());
    EXPECT_EQ(list[1]["file"], ".");
    const nlohmann::json& fs = list[1]["file_system"];
    EXPECT_EQ(fs["name"], "GlusterFS");
    EXPECT_EQ(fs["type"], "fuse.glusterfs");
    EXPECT_EQ(fs["source"], "board:/door");
    EXPECT_EQ(fs["locks"], "server");
    EXPECT_EQ(fs["network"], true);
    ASSERT_EQ(fs["faults"].size(), 5u);
    EXPECT_EQ(fs["faults"][4]["setting"], "performance.quick-read on");
    EXPECT_EQ(fs["faults"][4]["fix"], "gluster volume set door performance.quick-read off");
    EXPECT_EQ(fs["changes_refused"], true);

    // Mounted as the manual's fstab line mounts it, on a volume set as it says.
    DescribeGlusterClient(DocumentedMountOptions(), {"protocol/client", "performance/write-behind"});
    // The write-behind layer is not held against the client, and the documented options take away
    // the three mount faults, so no refusal line follows.
    text = RunCli({"check"}, Door);
    lines = OutputLines(text.Out);
    ASSERT_EQ(lines.size(), 3u) << text.Out;
    EXPECT_EQ(lines[2], ".: the client's " + std::filesystem::current_path().string() +
                            "/.meta shows no cache that loses other machines' changes");
    // Element 1, because BRIVELLE.CFG still holds XX:1 and its finding is element 0.
    EXPECT_EQ(nlohmann::json::parse(RunCli({"check", "--json"}, Door).Out)[1]["file_system"]["changes_refused"], false);
}

// A change through a GlusterFS client that loses other machines' changes is
// refused, naming each setting and its fix, until the sysop says only this
// machine writes the door files.
TEST_F(CheckFileSystemTest, AChangeThroughAnIncoherentGlusterClientIsRefusedUntilAllowed) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    MountCurrentDirectoryAs(Door, "fuse.glusterfs", "board:/door");
    // Entry-timeout and the kept cache are set right here, which leaves attribute-timeout and,
    // through md-cache, performance.stat-prefetch. The error must name these two, and then their
    // fixes in the same order.
    DescribeGlusterClient("--entry-timeout=0 --direct-io-mode=enable", {"performance/md-cache"});
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"config", "set", "MS", "900"}, {"automsg", "post", "Hello"}}) {
        SCOPED_TRACE(change[0]);
        CliOutcome refused = RunCli(change, Door);
        EXPECT_EQ(refused.Status, 74);
        EXPECT_NE(refused.Err.find(": cannot write: GlusterFS at " + std::filesystem::current_path().string() +
                                   " loses other machines' changes: attribute-timeout=1 (the default), "
                                   "performance.stat-prefetch on\n"),
                  std::string::npos)
            << refused.Err;
        EXPECT_NE(refused.Err.find("bvconfig: mount with attribute-timeout=0; gluster volume set door "
                                   "performance.stat-prefetch off; or give --only-this-machine if no other machine "
                                   "writes the door files\n"),
                  std::string::npos)
            << refused.Err;
    }
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:600\r\n");
    EXPECT_FALSE(ProbeFile("BRIVELLE.DAT").Exists);
    EXPECT_EQ(RunCli({"config", "get", "MS"}, Door).Out, "600\n") << "reading is no change";

    // Either option lets the change through. The file goes back to 600 at the end of a pass, so
    // the 900 read in the next one was written in that pass.
    for (const char* allowed : {"--only-this-machine", "--force-local-locks"}) {
        CliOutcome forced = RunCli({"config", "set", "MS", "900", allowed}, Door);
        EXPECT_EQ(forced.Status, 0) << forced.Err;
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:900\r\n");
        WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    }
    EXPECT_NE(RunCli({"--only-this-machine", "check"}, Door).Out.find(".: changes are made all the same (--only-this-machine)"),
              std::string::npos);

    // A client without faults needs no option. The loop left the file at 600, so the 900 below
    // comes from this run.
    DescribeGlusterClient(DocumentedMountOptions(), {});
    CliOutcome coherent = RunCli({"config", "set", "MS", "900"}, Door);
    EXPECT_EQ(coherent.Status, 0) << coherent.Err;
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:900\r\n");
}

// NFS's lock options are in the mount table: check says what it shows, and
// the fix that applies where they keep the locks here.
TEST_F(CheckFileSystemTest, NfsNotesSayWhatTheMountTableShowsAndTheFix) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    // With local_lock=flock the client keeps flock locks to itself, yet the expected note is the
    // same as for none, because it speaks of the locks bvconfig and the door take. With nolock the
    // locks stay on the client, which is a fault with a fix.
    struct Case {
        std::string Options;
        std::vector<std::string> After;  // the lines after the first
    } const cases[] = {
        {"rw,vers=4.2,local_lock=none",
         {".: the mount table shows vers=4.2,local_lock=none: the locks bvconfig and the door take go to the server"}},
        {"rw,vers=4.2,local_lock=flock",
         {".: the mount table shows vers=4.2,local_lock=flock: the locks bvconfig and the door take go to the server"}},
        {"rw,vers=3,nolock",
         {".: nolock loses other machines' changes: remount without nolock",
          ".: changes are refused (see --only-this-machine)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options);
        MountCurrentDirectoryAs(Door, "nfs4", "filer:/bbs", c.Options);
        std::vector<std::string> lines = OutputLines(RunCli({"check"}, Door).Out);
        // An empty vector has no begin() + 1, so the test stops here if nothing was printed.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.After);
    }
    // Runs on the mount the last case left behind, so the nolock case has to stay at the end of
    // the table.
    CliOutcome refused = RunCli({"config", "set", "MS", "900"}, Door);
    EXPECT_EQ(refused.Status, 74);
    EXPECT_NE(refused.Err.find("bvconfig: remount without nolock; or give --only-this-machine"), std::string::npos)
        << refused.Err;
}

// For sshfs the refusal names other file systems to use instead of a setting to change. Both kinds
// of change are tried, one on an existing file and one that would create BRIVELLE.DAT, and neither
// may leave a trace until the option is given.
TEST_F(CheckFileSystemTest, WhereLocksStayWithEachClientChangesAreRefusedUntilForced) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    MountCurrentDirectoryAs(Door, "fuse.sshfs", "door@board:/bbs");
    CliOutcome check = RunCli({"check"}, Door);
    EXPECT_EQ(check.Status, 0);
    EXPECT_NE(check.Out.find("on sshfs (fuse.sshfs door@board:/bbs at "), std::string::npos) << check.Out;
    EXPECT_NE(check.Out.find(": locks reach no other machine\n"), std::string::npos) << check.Out;
    EXPECT_NE(check.Out.find(".: changes are refused (see --only-this-machine)\n"), std::string::npos) << check.Out;

    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"config", "set", "MS", "900"}, {"automsg", "post", "Hello"}}) {
        CliOutcome refused = RunCli(change, Door);
        EXPECT_EQ(refused.Status, 74);
        EXPECT_NE(refused.Err.find(": cannot write: locks on sshfs reach no other machine\n"), std::string::npos)
            << refused.Err;
        EXPECT_NE(refused.Err.find("GlusterFS or NFS"), std::string::npos) << "what to use instead: " << refused.Err;
    }
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:600\r\n");
    EXPECT_FALSE(ProbeFile("BRIVELLE.DAT").Exists);

    CliOutcome forced = RunCli({"config", "set", "MS", "900", "--force-local-locks"}, Door);
    EXPECT_EQ(forced.Status, 0) << forced.Err;
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:900\r\n");
    EXPECT_NE(RunCli({"--force-local-locks", "check"}, Door).Out.find("changes are made all the same"), std::string::npos);
    EXPECT_EQ(RunCli({"config", "set", "MS", "1000"}, Door).Status, 74) << "the override lasts one run";
}

}  // namespace
