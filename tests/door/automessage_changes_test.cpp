// The changes of BRIVELLE.DAT as locked transactions, against real peers: the
// door node (another program of the board writing in place under the same
// lock) and a second core in a process of its own. Nothing another program
// wrote is lost, a post is found by its line, and a lock held too long gives
// up with nothing written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "door/automessage_changes.h"
#include "door/automessage_listing.h"
#include "door/door_fixture.h"
#include "support/door_node_process.h"
#include "platform/clock.h"
#include "platform/simulation.h"
#include "support/temp_directory.h"

namespace {

class AutoMessageChangeTest : public DoorFixture {
protected:
    void SetUp() override {
        // The clock of the year rule is today's, as the door node dates its posts.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        Simulated.emplace(SimulationStart{25, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 12 * 3600.0});
        DoorFixture::SetUp();
    }
    std::optional<SimulatedPlatform> Simulated;
};

// Dated today, as the door node dates its posts, so the listing keeps them all.
std::string Post(const std::string& text) { return "Sysop~" + DateText() + "~" + text; }

std::string CrLf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

std::vector<std::string> FileLines() {
    std::string bytes = ReadFileBytes(AutoMessageFileName);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start) + "<torn>");
    return lines;
}

// The text of a post line, after its second "~".
std::string TextOf(const std::string& line) { return SplitPost(line).Text; }

AutoMessageListing Listed() {
    AutoMessageListing listing;
    DoorResult result = ReadAutoMessages(listing, {});
    EXPECT_TRUE(result.Ok) << DoorResultText(result);
    return listing;
}

int RunNode(const std::vector<std::string>& arguments) { return WaitFor(StartNode(arguments, false)); }

// Another console: a core of its own in another process; its exit status.
template <class Body>
int OtherConsole(Body body) {
    return InChild(body);
}

struct ApplyCase {
    const char* Why;
    std::vector<std::string> Now;
    AutoMessageChange Change;
    AutoMessageApplied Applies;
    std::vector<std::string> Written;
};

AutoMessageChange Replacing(const std::string& line, const std::string& by, int rank = 1) {
    AutoMessageChange change;
    change.ReplacedLine = line;
    change.ReplacedRank = rank;
    change.PendingReplacement = by;
    return change;
}

std::vector<std::string> Numbered(int first, int last) {
    std::vector<std::string> posts;
    for (int n = first; n <= last; ++n) posts.push_back(Post("post " + std::to_string(n)));
    return posts;
}

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(AutoMessageChangeTest, AChangeAppliesToThePostsAsTheyAreNow) {
    const std::string added = Post("added");
    const std::string edited = Post("edited");
    AutoMessageChange failed_edit = Replacing("Old~01-01-2020~gone", edited);
    failed_edit.ReplacedFailed = true;
    failed_edit.AnchorLine = Post("post 1");
    AutoMessageChange failed_first = failed_edit;
    failed_first.AnchorLine.clear();
    constexpr AutoMessageApplied Applied = AutoMessageApplied::Applied;
    constexpr AutoMessageApplied Missing = AutoMessageApplied::PostMissing;
    constexpr AutoMessageApplied Unlisted = AutoMessageApplied::PostOutOfWindow;
    const std::vector<ApplyCase> cases = {
        {"nothing pending writes the listed posts", Numbered(1, 12), {}, Applied, Numbered(4, 12)},
        {"an addition to eight posts", Numbered(1, 8), AddChange(added), Applied, Plus(Numbered(1, 8), {added})},
        {"an addition to nine drops the oldest", Numbered(1, 9), AddChange(added), Applied, Plus(Numbered(2, 9), {added})},
        {"a deletion", Numbered(1, 3), Replacing(Post("post 2"), ""), Applied, {Post("post 1"), Post("post 3")}},
        {"a replacement keeps the order", Numbered(1, 3), Replacing(Post("post 2"), edited), Applied,
         {Post("post 1"), edited, Post("post 3")}},
        {"the post is gone", Numbered(1, 3), Replacing(Post("post 7"), ""), Missing, {}},
        {"a post to edit pushed out of the window, still on disk", Numbered(1, 12), Replacing(Post("post 2"), edited),
         Unlisted, {}},
        {"a post to delete pushed out of the window goes with the older lines", Numbered(1, 12),
         Replacing(Post("post 2"), ""), Applied, Numbered(4, 12)},
        {"a post pushed out of the window and gone", Numbered(3, 12), Replacing(Post("post 2"), ""), Missing, {}},
        {"an equal post's second copy pushed out, one copy left", Plus({Post("same")}, Numbered(1, 9)),
         Replacing(Post("same"), "", 2), Missing, {}},
        {"the second of two equal posts", {Post("same"), Post("x"), Post("same")}, Replacing(Post("same"), edited, 2),
         Applied, {Post("same"), Post("x"), edited}},
        {"the second of two equal posts, one of them gone", {Post("x"), Post("same")},
         Replacing(Post("same"), edited, 2), Missing, {}},
        {"deleting the only post", Numbered(1, 1), Replacing(Post("post 1"), ""), Applied, {}},
        {"a pruned post edited goes back after the post before it", Numbered(1, 3), failed_edit, Applied,
         {Post("post 1"), edited, Post("post 2"), Post("post 3")}},
        {"a pruned first post edited goes first", Numbered(1, 3), failed_first, Applied, Plus({edited}, Numbered(1, 3))},
        {"a pruned post edited put back into nine keeps nine", Numbered(1, 9), failed_first, Applied,
         Numbered(1, 9)},
    };
    for (const ApplyCase& c : cases) {
        std::vector<std::string> written;
        ASSERT_EQ(ApplyAutoMessageChange(c.Now, c.Change, written), c.Applies) << c.Why;
        if (c.Applies == Applied) {
            EXPECT_EQ(written, c.Written) << c.Why;
        }
    }
}

// Nine posts listed, then a node's post pushes post 1 out of the window: a
// delete of it still finds it on disk and deletes exactly it; an edit of it
// would be dropped by the save, so it writes nothing and says why.
TEST_F(AutoMessageChangeTest, APostANodesPostPushedOutOfTheListingIsDeletedButNotEdited) {
    WriteFileBytes(AutoMessageFileName, CrLf(Numbered(1, 9)));
    AutoMessageListing seen = Listed();
    ASSERT_EQ(RunNode({"append", AutoMessageFileName, "1", "NODE"}), 0);
    const std::string before = ReadFileBytes(AutoMessageFileName);
    AutoMessageSaved edited = SaveAutoMessages(ReplaceChange(seen, 1, Post("edited")), {});
    ASSERT_TRUE(edited.Result.Ok) << DoorResultText(edited.Result);
    EXPECT_TRUE(edited.PostMissing);
    EXPECT_TRUE(edited.PostOutOfWindow);
    EXPECT_EQ(ReadFileBytes(AutoMessageFileName), before) << "nothing written";

    AutoMessageSaved deleted = SaveAutoMessages(DeleteChange(seen, 1), {});
    ASSERT_TRUE(deleted.Result.Ok) << DoorResultText(deleted.Result);
    EXPECT_FALSE(deleted.PostMissing);
    std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), Numbered(2, 9));
    EXPECT_EQ(TextOf(lines[8]), "NODE 1");
}

TEST_F(AutoMessageChangeTest, ANodesPostDuringAListingIsKeptByAdd) {
    WriteFileBytes(AutoMessageFileName, CrLf(Numbered(1, 3)));
    AutoMessageListing seen = Listed();
    ASSERT_EQ(RunNode({"append", AutoMessageFileName, "1", "NODE"}), 0);
    AutoMessageSaved saved = SaveAutoMessages(AddChange(Post("mine")), {});
    ASSERT_TRUE(saved.Result.Ok) << DoorResultText(saved.Result);
    std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(TextOf(lines[3]), "NODE 1");
    EXPECT_EQ(lines[4], Post("mine"));
    EXPECT_EQ(seen.ShownCount, 3) << "the listing is the sysop's, not the file's";
}

// Post 1 deleted at another console; deleting post 2 as listed here leaves post 1 gone.
TEST_F(AutoMessageChangeTest, ADeleteAfterAnotherConsolesDeleteBringsNothingBack) {
    WriteFileBytes(AutoMessageFileName, CrLf(Numbered(1, 3)));
    AutoMessageListing seen = Listed();
    EXPECT_EQ(OtherConsole([] {
                  AutoMessageListing theirs;
                  if (!ReadAutoMessages(theirs, {}).Ok) return 1;
                  AutoMessageSaved saved = SaveAutoMessages(DeleteChange(theirs, 1), {});
                  return saved.Result.Ok && !saved.PostMissing ? 0 : 2;
              }),
              0);
    AutoMessageSaved saved = SaveAutoMessages(DeleteChange(seen, 2), {});
    ASSERT_TRUE(saved.Result.Ok);
    EXPECT_FALSE(saved.PostMissing);
    EXPECT_EQ(FileLines(), (std::vector<std::string>{Post("post 3")}));
}

TEST_F(AutoMessageChangeTest, AnEditOfAPostChangedMeanwhileWritesNothing) {
    WriteFileBytes(AutoMessageFileName, CrLf(Numbered(1, 3)));
    AutoMessageListing seen = Listed();
    EXPECT_EQ(OtherConsole([] {
                  AutoMessageListing theirs;
                  if (!ReadAutoMessages(theirs, {}).Ok) return 1;
                  return SaveAutoMessages(ReplaceChange(theirs, 2, Post("theirs")), {}).Result.Ok ? 0 : 2;
              }),
              0);
    const std::string before = ReadFileBytes(AutoMessageFileName);
    for (const AutoMessageChange& change : {ReplaceChange(seen, 2, Post("mine")), DeleteChange(seen, 2)}) {
        AutoMessageSaved saved = SaveAutoMessages(change, {});
        EXPECT_TRUE(saved.Result.Ok);
        EXPECT_TRUE(saved.PostMissing);
        EXPECT_EQ(ReadFileBytes(AutoMessageFileName), before) << "nothing written";
    }
    EXPECT_EQ(TextOf(FileLines()[1]), "theirs");
}

TEST_F(AutoMessageChangeTest, ALockHeldByAnotherProcessIsWaitedForThenTheChangeFollows) {
    WriteFileBytes(AutoMessageFileName, CrLf(Numbered(1, 2)));
    // Past the notice's quarter second of simulated time, within the wait.
    pid_t node = StartNode({"hold", AutoMessageFileName, "0.3"}, true);
    std::vector<std::string> noticed;
    AutoMessageSaved saved =
        SaveAutoMessages(AddChange(Post("after")), WithNotice({}, [&](const std::string& file) { noticed.push_back(file); }));
    EXPECT_EQ(WaitFor(node), 0);
    ASSERT_TRUE(saved.Result.Ok) << DoorResultText(saved.Result);
    EXPECT_EQ(noticed, std::vector<std::string>{AutoMessageFileName});
    EXPECT_EQ(FileLines(), Plus(Numbered(1, 2), {Post("after")}));
}

TEST_F(AutoMessageChangeTest, ALockNeverReleasedGivesUpWithNothingWritten) {
    Run.LockWait = std::chrono::milliseconds(100);
    WriteFileBytes(AutoMessageFileName, CrLf(Plus(Numbered(1, 2), {"Old~01-01-2020~pruned"})));
    const std::string before = ReadFileBytes(AutoMessageFileName);
    pid_t node = StartNode({"hold", AutoMessageFileName, "30"}, true);
    AutoMessageSaved saved = SaveAutoMessages(AddChange(Post("never")), Run);
    DoorResult pruned = PruneAutoMessages(Run);
    DoorResult killed = KillAutoMessages(Run);
    AutoMessageListing listing;
    DoorResult read = ReadAutoMessages(listing, Run);
    kill(node, SIGTERM);
    WaitFor(node);
    for (const DoorResult& result : {saved.Result, pruned, killed, read}) {
        EXPECT_FALSE(result.Ok);
        EXPECT_TRUE(result.LockTimedOut);
        EXPECT_EQ(result.File, AutoMessageFileName);
    }
    EXPECT_EQ(ReadFileBytes(AutoMessageFileName), before);
}

TEST_F(AutoMessageChangeTest, ReadingChangesNothingAndPruningDropsOnlyTheWindowsFailures) {
    std::vector<std::string> lines = Numbered(1, 2);
    lines.push_back("Old~01-01-2020~before the window");
    lines = Plus(lines, Numbered(3, 10));
    lines.push_back("Old~01-01-2020~in the window");
    lines.push_back("a note");
    lines.push_back(Post("post 11"));
    WriteFileBytes(AutoMessageFileName, CrLf(lines));
    const std::string before = ReadFileBytes(AutoMessageFileName);
    AutoMessageListing listing = Listed();
    EXPECT_EQ(ReadFileBytes(AutoMessageFileName), before);
    ASSERT_EQ(listing.Pruned.size(), 1u);
    EXPECT_EQ(listing.LastLines[listing.Pruned[0]], "Old~01-01-2020~in the window");
    EXPECT_TRUE(listing.HasPosts);
    bool pruned = false;
    ASSERT_TRUE(PruneAutoMessages({}, &pruned).Ok);
    EXPECT_TRUE(pruned);
    std::vector<std::string> expected = Numbered(1, 2);
    expected.push_back("Old~01-01-2020~before the window");
    expected = Plus(expected, Numbered(3, 11));
    EXPECT_EQ(FileLines(), expected);
    ASSERT_TRUE(PruneAutoMessages({}, &pruned).Ok);
    EXPECT_FALSE(pruned) << "nothing more to prune: nothing written";
}

TEST_F(AutoMessageChangeTest, PostsAfterAnyNumberOfUnusableLinesAreFound) {
    std::string junk;
    for (int i = 0; i < 200000; ++i) junk += "note " + std::to_string(i) + "\r\n";
    WriteFileBytes(AutoMessageFileName, junk + CrLf(Numbered(1, 20)));
    AutoMessageListing listing = Listed();
    ASSERT_EQ(listing.LastLines.size(), 17u) << "the last 17 usable lines, however far in";
    EXPECT_EQ(listing.LastLines.front(), Post("post 4"));
    EXPECT_EQ(listing.ShownSlots[9], Post("post 20"));
}

// Nodes append past 17 lines on a busy board: a post keeps the newest eight
// and adds the new one, as the listing showed them.
TEST_F(AutoMessageChangeTest, APostToALongFileKeepsTheNewestPosts) {
    WriteFileBytes(AutoMessageFileName, CrLf(Numbered(1, 20)));
    ASSERT_TRUE(SaveAutoMessages(AddChange(Post("new")), {}).Result.Ok);
    EXPECT_EQ(FileLines(), Plus(Numbered(13, 20), {Post("new")}));
}

TEST_F(AutoMessageChangeTest, MassKillThroughASymbolicLinkEmptiesTheTargetAndKeepsTheLink) {
    std::filesystem::create_directory("shared");
    WriteFileBytes("shared/posts.dat", CrLf(Numbered(1, 3)));
    std::filesystem::create_symlink("shared/posts.dat", AutoMessageFileName);
    ASSERT_TRUE(KillAutoMessages({}).Ok);
    EXPECT_TRUE(std::filesystem::is_symlink(AutoMessageFileName));
    EXPECT_EQ(ReadFileBytes("shared/posts.dat"), "");
    AutoMessageListing listing = Listed();
    EXPECT_FALSE(listing.HasPosts);

    std::filesystem::remove(AutoMessageFileName);
    WriteFileBytes(AutoMessageFileName, CrLf(Numbered(1, 3)));
    ASSERT_TRUE(KillAutoMessages({}).Ok);
    EXPECT_FALSE(FileExists(AutoMessageFileName)) << "an ordinary file goes, as the listing deletes an empty one";
    ASSERT_TRUE(KillAutoMessages({}).Ok) << "nothing to kill";
    EXPECT_FALSE(FileExists(AutoMessageFileName));
}

// Mass kill of a file the door's own user owns, run as another user (root): the
// file is emptied and kept, so the next post still goes to a file that user may
// write; deleting it would hand the next one to root.
TEST_F(AutoMessageChangeTest, MassKillKeepsAFileThatCouldNotBeCreatedAgainAlike) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to nobody";
    WriteFileBytes(AutoMessageFileName, CrLf(Numbered(1, 3)));
    ASSERT_EQ(chown(AutoMessageFileName, 65534, 65534), 0);
    ASSERT_EQ(chmod(AutoMessageFileName, 0660), 0);
    ASSERT_TRUE(KillAutoMessages({}).Ok);
    ASSERT_TRUE(FileExists(AutoMessageFileName)) << "emptied, kept";
    EXPECT_EQ(ReadFileBytes(AutoMessageFileName), "");
    ASSERT_TRUE(SaveAutoMessages(AddChange(Post("after")), {}).Result.Ok);
    struct stat info {};
    ASSERT_EQ(stat(AutoMessageFileName, &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(FileLines(), std::vector<std::string>{Post("after")});
}

// The core adds, edits and deletes its own posts while the door node rotates
// the file (drops its first line, appends a post) in place under the same lock.
// A rotate keeps the file's length, an add and its delete too; only a post of
// the core that a rotate dropped before the core deleted it leaves one line
// more. So at the end the file holds exactly the node's last 4 + dropped posts,
// in order: a lost update of either side would leave a post too many, too few
// or out of order.
TEST_F(AutoMessageChangeTest, ANodeRotatingWhileTheCoreChangesLosesNothing) {
    WriteFileBytes(AutoMessageFileName, CrLf(Numbered(1, 4)));
    constexpr int NodeCount = 150;
    constexpr int CoreCount = 50;
    pid_t node = StartNode({"rotate", AutoMessageFileName, std::to_string(NodeCount), "NODE"}, false);
    int edits = 0;
    size_t dropped = 0;
    int newest = 0;
    // Seen at any moment, the node's posts are one run, and it only moves on: a
    // write of the core that lost a rotate would bring back a dropped line or
    // lose a post of the run.
    auto check_node_run = [&newest](const AutoMessageListing& seen) {
        std::vector<int> run;
        for (const std::string& line : seen.LastLines)
            if (TextOf(line).rfind("NODE ", 0) == 0) run.push_back(std::stoi(TextOf(line).substr(5)));
        for (size_t k = 1; k < run.size(); ++k) EXPECT_EQ(run[k], run[k - 1] + 1);
        int last = run.empty() ? 0 : run.back();
        EXPECT_GE(last, newest);
        newest = last;
    };
    for (int i = 1; i <= CoreCount; ++i) {
        const std::string mine = Post("core " + std::to_string(i));
        ASSERT_TRUE(SaveAutoMessages(AddChange(mine), {}).Result.Ok);
        AutoMessageListing seen = Listed();
        check_node_run(seen);
        std::string last = mine;
        for (const ListedPost& listed : seen.Posts)
            if (listed.Line == mine) {
                AutoMessageSaved saved = SaveAutoMessages(ReplaceChange(seen, listed.Number, mine + " e"), {});
                ASSERT_TRUE(saved.Result.Ok);
                if (!saved.PostMissing) {
                    ++edits;
                    last = mine + " e";
                }
            }
        seen = Listed();
        check_node_run(seen);
        bool deleted = false;
        for (const ListedPost& listed : seen.Posts)
            if (listed.Line == last) {
                AutoMessageSaved saved = SaveAutoMessages(DeleteChange(seen, listed.Number), {});
                ASSERT_TRUE(saved.Result.Ok);
                deleted = !saved.PostMissing;
            }
        if (!deleted) ++dropped;
    }
    ASSERT_EQ(WaitFor(node), 0);
    std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 4 + dropped);
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(TextOf(lines[k]), "NODE " + std::to_string(NodeCount - static_cast<int>(lines.size()) + 1 + static_cast<int>(k)));
    EXPECT_GT(edits, 0);
}

// Two consoles, each in its own process, add, edit and delete their own posts
// at once: each finds its posts every time, and the seeds stay as they were.
TEST_F(AutoMessageChangeTest, TwoCoresRacingLoseNothing) {
    const std::vector<std::string> seeds = Numbered(1, 4);
    WriteFileBytes(AutoMessageFileName, CrLf(seeds));
    constexpr int Count = 40;
    auto console = [](const char* tag) {
        for (int i = 1; i <= Count; ++i) {
            const std::string mine = Post(std::string(tag) + " " + std::to_string(i));
            if (!SaveAutoMessages(AddChange(mine), {}).Result.Ok) return 1;
            for (const std::string& now : {mine, mine + " e"}) {
                AutoMessageListing seen;
                if (!ReadAutoMessages(seen, {}).Ok) return 2;
                int number = 0;
                for (const ListedPost& listed : seen.Posts)
                    if (listed.Line == now) number = listed.Number;
                if (number == 0) return 3;  // our own post lost
                AutoMessageChange change = now == mine ? ReplaceChange(seen, number, mine + " e") : DeleteChange(seen, number);
                AutoMessageSaved saved = SaveAutoMessages(change, {});
                if (!saved.Result.Ok) return 4;
                if (saved.PostMissing) return 5;
            }
        }
        return 0;
    };
    pid_t other = fork();
    if (other == 0) _exit(console("B"));
    EXPECT_EQ(console("A"), 0);
    EXPECT_EQ(WaitFor(other), 0);
    EXPECT_EQ(FileLines(), seeds);
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string(), AutoMessageFileName) << "no temporary file is left";
}

}  // namespace
