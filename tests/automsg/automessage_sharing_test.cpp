// The editor when BRIVELLE.DAT is shared: a post changed or deleted by another
// program between the listing and a change, a lock held by another process for
// a while or for good, and texts that clean to nothing. The other program is a
// real process holding the same whole-file lock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "automessage_fixture.h"
#include "platform/backend.h"
#include "support/door_node_process.h"

namespace {

// Another program's move, made the moment the editor reads a given key: the
// listing is on the screen then, and the command has not yet run.
struct KeyHook {
    std::string Key;
    std::function<void()> Action;
    std::string (*PlainReadKey)() = nullptr;
};
KeyHook Hook;

std::string HookedReadKey() {
    std::string key = Hook.PlainReadKey();
    if (!Hook.Key.empty() && key == Hook.Key) {
        Hook.Key.clear();
        Hook.Action();
    }
    return key;
}

class AutoMessageSharingTest : public AutoMessageTest {
protected:
    void OnKey(const std::string& key, std::function<void()> action) {
        PlatformBackend tapped = Backend();
        if (tapped.ReadKey != HookedReadKey) Hook.PlainReadKey = tapped.ReadKey;
        Hook.Key = key;
        Hook.Action = std::move(action);
        tapped.ReadKey = HookedReadKey;
        AttachBackend(tapped);
    }
    void TearDown() override {
        if (Holder > 0) {
            kill(Holder, SIGKILL);
            waitpid(Holder, nullptr, 0);
        }
        AutoMessageTest::TearDown();
    }
    // Another process takes the file's lock and keeps it for `seconds` (or until killed).
    void HoldLock(double seconds) { Holder = StartNode({"hold", "BRIVELLE.DAT", std::to_string(seconds)}, true); }
    std::string StatusRow() { return TrimmedRow(24); }
    pid_t Holder = -1;
};

TEST_F(AutoMessageSharingTest, ADeleteOfAPostChangedMeanwhileWritesNothingAndListsTheFileAgain) {
    WriteAutoMessages(NumberedPosts(1, 3));
    std::vector<std::string> theirs = NumberedPosts(1, 3);
    theirs[1] = PostLine("Other", "12-22-2026", "Changed elsewhere");
    // Another console edits post 2 while the sysop looks at the listing.
    OnKey("D", [&theirs] { WriteAutoMessages(theirs); });
    ScriptKeys("D2");
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(AutoMessageLines(), theirs) << "nothing written";
    EXPECT_EQ(StatusRow(), "\xFE That post was changed or deleted meanwhile; nothing was written.");
    EXPECT_EQ(ListedPosts()[1], "2 Other|Changed elsewhere") << "the listing is drawn again from the file";
    EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ");
}

TEST_F(AutoMessageSharingTest, TheStatusTextStandsUntilTheNextCommand) {
    WriteAutoMessages(NumberedPosts(1, 3));
    OnKey("D", [] { WriteAutoMessages(NumberedPosts(2, 3)); });
    ScriptKeys("D1xz");
    RunEditor();
    EXPECT_EQ(StatusRow(), "\xFE That post was changed or deleted meanwhile; nothing was written.")
        << "keys the editor ignores leave it";
    ScriptKeys("D1");
    RunEditor();
    EXPECT_EQ(StatusRow(), "") << "a command takes it away";
    EXPECT_EQ(AutoMessageLines(), std::vector<std::string>{NumberedPost(3)});
}

TEST_F(AutoMessageSharingTest, AnEditOfAPostDeletedMeanwhileWritesNothing) {
    WriteAutoMessages(NumberedPosts(1, 3));
    // Post 2 goes at another console while the sysop types its new text.
    OnKey("N", [] { WriteAutoMessages({NumberedPost(1), NumberedPost(3)}); });
    ScriptKeys("E2");
    Answers({"\r", "\r", "\r", "\r", "New words\r"});
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{NumberedPost(1), NumberedPost(3)}));
    EXPECT_EQ(StatusRow(), "\xFE That post was changed or deleted meanwhile; nothing was written.");
    EXPECT_EQ(ListedPosts(), (std::vector<std::string>{"1 Poster 1|Text of post 1", "2 Poster 3|Text of post 3"}));
}

// Nine posts listed; another node's post pushes post 1 out of the nine. D 1
// still deletes exactly it; E 1 writes nothing and says why.
TEST_F(AutoMessageSharingTest, APostPushedOutOfTheListedNineIsDeletedButNotEdited) {
    const std::vector<std::string> with_node = NumberedPosts(1, 10);
    WriteAutoMessages(NumberedPosts(1, 9));
    OnKey("E", [&with_node] { WriteAutoMessages(with_node); });
    ScriptKeys("E1");
    Answers({"\r", "\r", "\r", "\r", "New words\r"});
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(AutoMessageLines(), with_node) << "nothing written";
    EXPECT_EQ(StatusRow(), "\xFE That post is no longer among the nine listed; nothing was written.");

    WriteAutoMessages(NumberedPosts(1, 9));
    OnKey("D", [&with_node] { WriteAutoMessages(with_node); });
    ScriptKeys("D1");
    outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(AutoMessageLines(), NumberedPosts(2, 10));
    EXPECT_EQ(StatusRow(), "");
}

TEST_F(AutoMessageSharingTest, ALockHeldForAWhileIsWaitedForWithTheFileNamedThenThePostIsWritten) {
    WriteAutoMessages(NumberedPosts(1, 2));
    static std::vector<std::string> seen_status;
    seen_status.clear();
    // The terminal is brought up to date while the program is busy: what it
    // would show then is what the sysop sees during the wait.
    PlatformBackend tapped = Backend();
    tapped.Refresh = [] { seen_status.push_back(TrimmedRow(24)); };
    AttachBackend(tapped);
    // Past the notice's quarter second of simulated time, within the wait.
    OnKey("H", [this] { HoldLock(0.2); });
    ScriptKeys("A");
    Answers({"Bob\r", "\r", "\r", "\r"});
    ScriptKeys("Hi\r");
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_NE(std::find(seen_status.begin(), seen_status.end(),
                        "\xFE BRIVELLE.DAT is locked by another program; waiting..."),
              seen_status.end())
        << "the text stood on the screen while the lock was waited for";
    EXPECT_EQ(StatusRow(), "") << "and went once the post was written";
    EXPECT_EQ(AutoMessageLines().back(), "Bob~12-22-2026~Hi");
}

TEST_F(AutoMessageSharingTest, ALockNeverReleasedEndsNothingAndTheListingStays) {
    TheConsole.Door.LockWait = std::chrono::milliseconds(100);
    WriteAutoMessages(NumberedPosts(1, 3));
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    OnKey("D", [this] { HoldLock(60); });
    ScriptKeys("D2");
    RunOutcome outcome = RunEditor();
    const std::vector<std::string> listed = {"1 Poster 1|Text of post 1", "2 Poster 2|Text of post 2",
                                             "3 Poster 3|Text of post 3"};
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(StatusRow(), "\xFE Cannot lock BRIVELLE.DAT: locked by pid " + std::to_string(Holder));
    EXPECT_EQ(ListedPosts(), listed) << "the listing the sysop saw";
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);

    // Opened again while the lock is still held: nothing can be listed, and the
    // editor says why instead of ending.
    RunEditor();
    EXPECT_EQ(StatusRow(), "\xFE Cannot lock BRIVELLE.DAT: locked by pid " + std::to_string(Holder));
    EXPECT_EQ(TrimmedRow(5), "") << "no posts listed, and no \"No Posts.\" either";

    kill(Holder, SIGKILL);
    waitpid(Holder, nullptr, 0);
    Holder = -1;
    ScriptKeys("D2");
    RunEditor();
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{NumberedPost(1), NumberedPost(3)})) << "D again, once free";
}

// A post typed while another program keeps the file locked is not lost: the
// next Add (or Edit of the same post) offers it, and Enter through the prompts
// saves it as it was typed.
TEST_F(AutoMessageSharingTest, APostTheFileRefusedIsOfferedAgainAndEnterSavesIt) {
    const struct {
        const char* Command;
        std::vector<std::string> Expected;
    } cases[] = {
        {"A", {NumberedPost(1), NumberedPost(2), NumberedPost(3), "Bob~06-07-2026~Kept for later"}},
        {"E2", {NumberedPost(1), "Bob~06-07-2026~Kept for later", NumberedPost(3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        WriteAutoMessages(NumberedPosts(1, 3));
        OnKey(std::string(1, c.Command[0]), [this] { HoldLock(60); });
        ScriptKeys(c.Command);
        Answers({"Bob\r", "6\r", "7\r", "\r"});
        ScriptKeys(std::string(76, '\b') + "Kept for later\r");
        RunEditor();
        EXPECT_EQ(StatusRow(), "\xFE Cannot lock BRIVELLE.DAT: locked by pid " + std::to_string(Holder));
        EXPECT_EQ(AutoMessageLines(), NumberedPosts(1, 3));
        kill(Holder, SIGKILL);
        waitpid(Holder, nullptr, 0);
        Holder = -1;

        ScriptKeys(c.Command);
        Answers({"\r", "\r", "\r", "\r"});
        ScriptKeys("\r");
        RunEditor();
        EXPECT_EQ(AutoMessageLines(), c.Expected);
        EXPECT_EQ(StatusRow(), "");
    }
}

// A busy board's file holds more than 17 posts: Add keeps the newest eight and
// the new one, as the listing showed them.
TEST_F(AutoMessageSharingTest, AnAddToALongFileKeepsTheNewestPosts) {
    WriteAutoMessages(NumberedPosts(1, 20));
    ScriptKeys("A");
    Answers({"Bob\r", "\r", "\r", "\r"});
    ScriptKeys("New\r");
    RunEditor();
    std::vector<std::string> expected = NumberedPosts(13, 20);
    expected.push_back("Bob~12-22-2026~New");
    EXPECT_EQ(AutoMessageLines(), expected);
}

// Each of these cleans to nothing: asked for again, nothing written.
const std::vector<std::string> BlankTexts = {" \r", "     \r", std::string(76, ' '), " \b \r"};

TEST_F(AutoMessageSharingTest, AddAsksAgainForATextThatCleansToNothing) {
    for (const std::string& blank : BlankTexts) {
        for (bool then_text : {false, true}) {
            ResetProgramState(TheConsole);
            DrawStartingFrame();
            TheConsole.AutoMessages = {};
            std::remove("BRIVELLE.DAT");
            ScriptKeys("A");
            Answers({"Bob\r", "\r", "\r", "\r"});
            ScriptKeys(blank);
            if (then_text) ScriptKeys("Hi there\r");
            RunOutcome outcome = RunEditor();
            EXPECT_TRUE(outcome.WaitingForKey);
            if (then_text) {
                EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Bob~12-22-2026~Hi there"})) << "[" << blank << "]";
            } else {
                EXPECT_EQ(RowText(3).substr(0, 14), "AutoMessage:  ") << "[" << blank << "] asked again on a blanked row";
                EXPECT_FALSE(FileExists("BRIVELLE.DAT"));
            }
        }
    }
}

TEST_F(AutoMessageSharingTest, EditKeepsTheOldTextOnEnterAndAsksAgainWhenThereIsNone) {
    for (const std::string& answer : {std::string("\r"), std::string("   \r")}) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        TheConsole.AutoMessages = {};
        WriteAutoMessages({PostLine("Alice", "03-07-2026", "Old words")});
        ScriptKeys("E1");
        Answers({"\r", "\r", "\r", "\r"});
        ScriptKeys(answer);
        RunEditor();
        EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Alice~12-22-2026~Old words"})) << "[" << answer << "]";
    }
    for (const std::string& blank : BlankTexts) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        TheConsole.AutoMessages = {};
        // Its text, cut to 76, is blank: the listing prunes it, yet E 2 may mend it.
        WriteAutoMessages({NumberedPost(1), "Bob~12-22-2026~" + std::string(80, ' ') + "x"});
        ScriptKeys("E2");
        Answers({"\r", "\r", "\r", "\r"});
        ScriptKeys(blank);
        RunOutcome outcome = RunEditor();
        EXPECT_TRUE(outcome.WaitingForKey);
        EXPECT_EQ(Prompt(), "AutoMessage:") << "[" << blank << "]";
        EXPECT_EQ(AutoMessageLines(), std::vector<std::string>{NumberedPost(1)}) << "[" << blank << "]";
    }
}

}  // namespace
