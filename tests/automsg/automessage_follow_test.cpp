// The listing follows BRIVELLE.DAT while the editor waits for a command key:
// another program's change between two idle seconds is drawn from the file
// with the status row saying what changed, never in the middle of a command,
// and without counting as a key. The other program is a real door node or a
// write of the file between two ticks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "automessage_fixture.h"
#include "platform/clock.h"
#include "shell/frame.h"
#include "support/door_node_process.h"

namespace {

class AutoMessageFollowTest : public AutoMessageTest {
protected:
    void SetUp() override {
        AutoMessageTest::SetUp();
        // The door node dates its posts by the real clock: the editor's year must take them.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        Year = local.tm_year + 1900;
        Month = local.tm_mon + 1;
        Day = local.tm_mday;
        Fresh();
        Today = DateText();
    }
    // The editor as the main menu opens it, today.
    void Fresh() { UseDate(Year, Month, Day); }
    void TearDown() override {
        if (Holder > 0) {
            kill(Holder, SIGKILL);
            waitpid(Holder, nullptr, 0);
        }
        AutoMessageTest::TearDown();
    }
    // A door node appends `count` posts "TAG~today~TAG n" and is done.
    static void NodePosts(int count, const std::string& tag) {
        EXPECT_EQ(WaitFor(StartNode({"append", "BRIVELLE.DAT", std::to_string(count), tag}, false)), 0);
    }
    std::string StatusRow() { return TrimmedRow(24); }
    // Post n of a series dated today, as the fixture's NumberedPost.
    std::string Post(int n) const {
        return PostLine("Poster " + std::to_string(n), Today, "Text of post " + std::to_string(n));
    }
    std::vector<std::string> Posts(int first, int last) const {
        std::vector<std::string> posts;
        for (int n = first; n <= last; ++n) posts.push_back(Post(n));
        return posts;
    }
    int Year = 0, Month = 0, Day = 0;
    std::string Today;
    pid_t Holder = -1;
};

TEST_F(AutoMessageFollowTest, ANodesPostIsListedWithinTwoSecondsWithNoKeyTyped) {
    WriteAutoMessages(Posts(1, 2));
    ScriptWait(10);
    double posted_at = 0;
    ScriptAction([&posted_at] {
        posted_at = SimulatedElapsed();
        NodePosts(1, "Node");
    });
    ScriptWait(2);
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_GE(posted_at, 10.0);
    EXPECT_EQ(ListedPosts(), (std::vector<std::string>{"1 Poster 1|Text of post 1", "2 Poster 2|Text of post 2",
                                                       "3 Node|Node 1"}));
    EXPECT_EQ(StatusRow(), "\xFE 1 new post");
    EXPECT_EQ(ForegroundAt(24, 1), 10) << "the block in the colour of news";
    EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ") << "the menu bar drawn again with the listing";
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownCount, 3) << "the commands see the listing drawn";
}

// What the status row says of each change, made by a write of the file between two ticks.
TEST_F(AutoMessageFollowTest, TheStatusRowSaysWhatChanged) {
    struct Case {
        std::vector<std::string> Before, After;
        const char* Said;
    };
    const std::vector<Case> cases = {
        {Posts(1, 3), Posts(1, 5), "\xFE 2 new posts"},
        {Posts(1, 3), {Post(2)}, "\xFE 2 posts gone"},
        {Posts(1, 3), Posts(2, 4), "\xFE 1 new post, 1 post gone"},
        {Posts(1, 9), Posts(1, 10), "\xFE 1 new post, 1 post gone"},  // post 1 leaves the nine
        {Posts(1, 3), {Post(1), PostLine("Other", Today, "Edited elsewhere"), Post(3)},
         "\xFE 1 new post, 1 post gone"},
        // A line of another file that the listing skips, and an old post it prunes: nothing drawn changes.
        {Posts(1, 2), {Post(1), Post(2), "no separator"}, ""},
    };
    for (const Case& c : cases) {
        Fresh();
        WriteAutoMessages(c.Before);
        ScriptWait(3);
        ScriptAction([&c] { WriteAutoMessages(c.After); });
        ScriptWait(1.5);
        RunOutcome outcome = RunEditor();
        EXPECT_TRUE(outcome.WaitingForKey);
        EXPECT_EQ(StatusRow(), c.Said) << c.After.size();
        EXPECT_EQ(TheConsole.AutoMessages.List.LastLines.size(), c.After.size() - (c.Said[0] ? 0 : 1));
    }
}

TEST_F(AutoMessageFollowTest, AFileDeletedElsewhereShowsNoPosts) {
    WriteAutoMessages(Posts(1, 3));
    ScriptWait(2);
    ScriptAction([] { std::remove("BRIVELLE.DAT"); });
    ScriptWait(1.5);
    RunEditor();
    EXPECT_EQ(TrimmedRow(5), "No Posts.");
    EXPECT_EQ(StatusRow(), "\xFE 3 posts gone");
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownCount, 0) << "D, E and M are gated again";
}

// A redraw is no key: the idle time-out still ends the program 120 seconds
// after the last key, with posts coming in meanwhile.
TEST_F(AutoMessageFollowTest, TheIdleTimeOutGoesOnCountingThroughRedraws) {
    WriteAutoMessages(Posts(1, 2));
    for (int at : {30, 60, 90}) {
        ScriptWait(30);
        ScriptAction([at] { NodePosts(1, "At" + std::to_string(at)); });
    }
    ScriptWait(300);
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_NEAR(SimulatedElapsed(), 121, 1.5) << "120 idle seconds and the exit's pause";
    EXPECT_EQ(TrimmedRow(24), "\xFE Inactive Timeout.");
    EXPECT_EQ(ListedPosts().back(), "5 At90|At90 1") << "every post was listed on the way";
}

// A command that has begun keeps the listing it began with: the prompt is not
// disturbed, and the post typed is added to the file as it is then.
TEST_F(AutoMessageFollowTest, APromptInProgressIsNotDisturbed) {
    WriteAutoMessages(Posts(1, 2));
    ScriptKeys("A");
    ScriptWait(1);
    ScriptAction([] { NodePosts(1, "Node"); });
    ScriptWait(3);
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(Prompt(), "Name [UNKNOWN]:");
    EXPECT_EQ(ListedPosts(), (std::vector<std::string>{"1 Poster 1|Text of post 1", "2 Poster 2|Text of post 2"}));
    EXPECT_EQ(StatusRow(), "");

    // The same again to its end.
    Fresh();
    WriteAutoMessages(Posts(1, 2));
    ScriptKeys("A");
    ScriptWait(1);
    ScriptAction([] { NodePosts(1, "Node"); });
    ScriptWait(3);
    Answers({"Bob\r", "\r", "\r", "\r"});
    ScriptKeys("Mine\r");
    outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{Post(1), Post(2), "Node~" + Today + "~Node 1",
                                                            "Bob~" + Today + "~Mine"}));
    EXPECT_EQ(ListedPosts().size(), 4u);
    EXPECT_EQ(StatusRow(), "") << "the command's own listing says nothing of the node's post";
}

// The listing's own pruning is no change of another program's: the numbers
// drawn keep their gap.
TEST_F(AutoMessageFollowTest, TheListingsOwnPruningIsNoChange) {
    WriteAutoMessages({Post(1), "Bad~99-99-" + std::to_string(Year) + "~x", Post(2)});
    ScriptWait(5);
    RunEditor();
    EXPECT_EQ(ListedPosts(), (std::vector<std::string>{"1 Poster 1|Text of post 1", "3 Poster 2|Text of post 2"}));
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{Post(1), Post(2)}));
    EXPECT_EQ(StatusRow(), "");
}

// While another program holds the lock for its change, the editor neither
// waits for it nor lists nothing: it follows once the change is done.
TEST_F(AutoMessageFollowTest, AChangeInTheMiddleIsWaitedForByTheNextLookNotByTheKeys) {
    WriteAutoMessages(Posts(1, 2));
    ScriptWait(2);
    ScriptAction([this] {
        Holder = StartNode({"hold", "BRIVELLE.DAT", "60"}, true);
        WriteAutoMessages(Posts(1, 3));
    });
    ScriptWait(5);
    double looked_until = 0;
    ScriptAction([this, &looked_until] {
        looked_until = SimulatedElapsed();
        EXPECT_EQ(ListedPosts().size(), 2u) << "not read in the middle of the change";
        EXPECT_EQ(TrimmedRow(24), "") << "and no wait for the lock";
        kill(Holder, SIGKILL);
        waitpid(Holder, nullptr, 0);
        Holder = -1;
    });
    ScriptWait(1.5);
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_NEAR(looked_until, 7, 0.6) << "the seconds went by as the clock's, not as lock waits";
    EXPECT_EQ(ListedPosts().size(), 3u);
    EXPECT_EQ(StatusRow(), "\xFE 1 new post");
}

}  // namespace
