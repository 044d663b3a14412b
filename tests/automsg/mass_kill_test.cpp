/*
 * Checks the editor's M key, which asks once and then deletes the whole post file or leaves it
 * untouched. The tests compare the file's bytes, the listing and the menu row before and after, so
 * that a refused or failed kill must lead back to the same listing. The alarm is judged from the
 * recorded tones and the simulated clock.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "automessage_fixture.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace {

class MassKillTest : public AutoMessageTest {
protected:
    // Twenty posts, a malformed one and notes: everything the file holds. The
    // malformed one lies before the last 17, so no listing prunes it.
    void WriteFullFile() {
        std::vector<std::string> lines = NumberedPosts(1, 20);
        // The result is 22 lines: the broken post, posts 1 to 3, the note, then posts 4 to 20,
        // which are the last 17. The insertion at the front comes second and moves the note down
        // by one.
        lines.insert(lines.begin() + 3, "a note");
        lines.insert(lines.begin(), "Broken~12-22-2026");
        WriteAutoMessages(lines);
    }
};

TEST_F(MassKillTest, YesDeletesTheWholeFile) {
    for (const char* answer : {"Y", "y"}) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        WriteFullFile();
        ScriptKeys("M");
        ScriptKeys(answer);
        RunOutcome outcome = RunEditor();
        EXPECT_TRUE(outcome.WaitingForKey);
        EXPECT_FALSE(FileExists("BRIVELLE.DAT")) << answer;
        EXPECT_EQ(TrimmedRow(5), "No Posts.");
        EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ");
    }
}

TEST_F(MassKillTest, AnyOtherAnswerKeepsEverything) {
    for (const char* answer : {"\r", "N", "n", "x", "\x1b"}) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        WriteFullFile();
        // Read before the first run, so a change made by merely drawing the listing would show up
        // too, not just one made by the answer.
        const std::string before = ReadFileBytes("BRIVELLE.DAT");
        RunEditor();
        const std::vector<std::string> listed = ListedPosts();
        ScriptKeys("M");
        ScriptKeys(answer);
        RunOutcome outcome = RunEditor();
        EXPECT_TRUE(outcome.WaitingForKey);
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before) << "answer " << answer;
        EXPECT_EQ(ListedPosts(), listed);
    }
}

TEST_F(MassKillTest, TheAlarmSoundsBehindAPromptThatIsAlreadyWaiting) {
    WriteAutoMessages(NumberedPosts(1, 3));
    ScriptKeys("M");
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(Prompt(), "Mass Kill ALL Autoposts? [N]:");
    const std::vector<RecordedTone>& tones = RecordedTones();
    ASSERT_EQ(tones.size(), 8u);
    // About 0.0192 seconds, so eight tones last about 0.154 seconds. They share one start time and
    // less than that span has passed at the prompt, which is what tells queued tones from tones
    // waited for.
    const double tone_length = 0.35 / 18.2;
    for (size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].Frequency, i % 2 == 0 ? 1000 : 500) << i;
        EXPECT_NEAR(tones[i].Seconds, tone_length, 1e-4) << i;
        EXPECT_TRUE(tones[i].Background) << i;
        EXPECT_EQ(tones[i].StartedAt, tones[0].StartedAt) << "queued at once, not waited for";
    }
    EXPECT_LT(SimulatedElapsed() - tones[0].StartedAt, 8 * tone_length) << "the prompt waits while the alarm plays";
}

TEST_F(MassKillTest, NoPostsNoAlarm) {
    ScriptKeys("M");
    RunEditor();
    EXPECT_TRUE(RecordedTones().empty());
    EXPECT_EQ(TrimmedRow(5), "No Posts.");
    EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ");
}

TEST_F(MassKillTest, AKillThatCannotBeWrittenKeepsTheFileAndTheEditorGoesOn) {
    WriteFullFile();
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    RunEditor();
    const std::vector<std::string> listed = ListedPosts();
    // Injected after the first run, so the reference listing is drawn without the fault. The
    // system's message for EROFS is the text that ends row 24.
    InjectFileFault(FileStep::Write, EROFS);
    ScriptKeys("MY");
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
    EXPECT_EQ(TrimmedRow(24), "\xFE Cannot write BRIVELLE.DAT: Read-only file system");
    EXPECT_EQ(ListedPosts(), listed) << "the listing is drawn again";
    EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ");
}

}  // namespace
