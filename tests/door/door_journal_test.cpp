// The journal of an in-place rewrite: what a journal says of a file as it is,
// and what the next run does with one a dead writer left.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "door/door_file.h"
#include "door/door_fixture.h"
#include "door/door_journal.h"
#include "door/door_journal_file.h"
#include "platform/content_hash.h"
#include "support/door_node_process.h"
#include "support/temp_directory.h"

namespace {

constexpr size_t LineLength = 1024;
constexpr size_t Lines = 1000;

DoorJournal JournalOf(const std::string& old_content, const std::string& new_content, bool tail_kept = true) {
    DoorJournal journal;
    journal.Inode = 7;
    journal.OldLength = old_content.size();
    const size_t head = std::min(old_content.size(), new_content.size());
    journal.OldHead = old_content.substr(0, head);
    journal.OldTailHash = ContentHash(old_content.substr(head));
    journal.OldTailStored = tail_kept;
    if (tail_kept) journal.OldTail = old_content.substr(head);
    journal.New = new_content;
    return journal;
}

DoorJournalState Judged(const DoorJournal& journal, const std::string& file) {
    return JudgeDoorJournal(journal, DoorFileStateOf(journal, file));
}

TEST(DoorJournalTest, TheFileAsItIsIsJudgedAgainstTheJournal) {
    const std::string shorter = "new\r\n", longer = "new line\r\nand another\r\n", old = "old content\r\n";
    // A node's post of exactly the length the shrinking change took off.
    const std::string post = std::string(old.size() - shorter.size() - 2, 'p') + "\r\n";
    const struct {
        const char* Why;
        std::string New;
        std::string File;
        DoorJournalState State;
    } cases[] = {
        {"untouched", shorter, old, DoorJournalState::Old},
        {"whole", shorter, shorter, DoorJournalState::New},
        {"written, the old tail not yet cut", shorter, shorter + old.substr(shorter.size()), DoorJournalState::Interrupted},
        {"written part way", shorter, "ne" + old.substr(2), DoorJournalState::Interrupted},
        {"growing, written part way", longer, longer.substr(0, 5) + old.substr(5), DoorJournalState::Interrupted},
        {"growing, written past the old end", longer, longer.substr(0, 18), DoorJournalState::Interrupted},
        {"whole, grown", longer, longer, DoorJournalState::New},
        {"written, then the old head partly put back", shorter, "oew" + old.substr(3), DoorJournalState::Mixed},
        {"grown, then the old head partly put back", longer, "old " + longer.substr(4), DoorJournalState::Mixed},
        {"a node appended to it since", shorter, shorter + "Node~12-01-2026~hi\r\n", DoorJournalState::Other},
        {"a node appended a post of the old length", shorter, shorter + post, DoorJournalState::Other},
        {"a node changed the old tail", shorter, shorter + old.substr(shorter.size(), 3) + "X" +
                                                     old.substr(shorter.size() + 4),
         DoorJournalState::Other},
        {"a node rewrote it since", shorter, "xld content\r\n", DoorJournalState::Other},
        {"a byte changed behind what was written", shorter, "new\r\nXontent\r\n", DoorJournalState::Other},
        {"cut short since", shorter, "new", DoorJournalState::Other},
        {"cut, then written as long again, new bytes then old", shorter, "new c", DoorJournalState::Mixed},
        {"grown longer than the journal's", longer, longer + "x", DoorJournalState::Other},
        {"zeros where the old end was", longer, old + std::string(longer.size() - old.size(), '\0'),
         DoorJournalState::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Judged(JournalOf(old, c.New), c.File), c.State) << c.Why;
        // A long file's journal keeps only the hash of its tail: the judgement is the same.
        EXPECT_EQ(Judged(JournalOf(old, c.New, false), c.File), c.State) << c.Why << ", the tail's hash alone";
    }
    // A journal of the first version knows no tail: only the whole new content drops it.
    DoorJournal first = JournalOf(old, shorter);
    first.OldTailHash.clear();
    EXPECT_EQ(Judged(first, shorter), DoorJournalState::New);
    EXPECT_EQ(Judged(first, shorter + old.substr(shorter.size())), DoorJournalState::Other);
}

TEST(DoorJournalTest, OnlyAWholeJournalIsRead) {
    for (bool tail_kept : {true, false}) {
        SCOPED_TRACE(tail_kept ? "the old tail kept" : "the old tail's hash alone");
        DoorJournal journal = JournalOf("old content, longer\r\n", "new\r\n", tail_kept);
        const std::string bytes = EncodeDoorJournal(journal);
        DoorJournal read;
        ASSERT_TRUE(DecodeDoorJournal(bytes, read));
        EXPECT_EQ(read.Inode, journal.Inode);
        EXPECT_EQ(read.OldLength, journal.OldLength);
        EXPECT_EQ(read.OldHead, journal.OldHead);
        EXPECT_EQ(read.OldTailHash, journal.OldTailHash);
        EXPECT_EQ(read.OldTailStored, tail_kept);
        EXPECT_EQ(read.OldTail, journal.OldTail);
        EXPECT_EQ(read.New, journal.New);
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            EXPECT_FALSE(DecodeDoorJournal(bytes.substr(0, cut), read)) << cut;
        std::string changed = bytes;
        changed[bytes.rfind("new\r\n")] = 'N';
        EXPECT_FALSE(DecodeDoorJournal(changed, read));
    }
}

// A run that dies inside its rewrite, at a chosen step.
DoorRewriteStep DieAt = DoorRewriteStep::Done;

void Die(DoorRewriteStep step) {
    // _exit runs no destructors, so journal and file stay as a crash would leave them, while the
    // kernel frees the locks. Code 0 tells the parent that the step was reached.
    if (step == DieAt) _exit(0);
}

using DoorJournalFileTest = DoorFixture;

std::vector<std::string> JournalsHere() { return EntriesHolding(".bvconfig-journal"); }

// Dies at `step` while replacing BRIVELLE.CFG's lines with `lines`.
void DieRewriting(DoorRewriteStep step, const std::vector<std::string>& lines) {
    EXPECT_EQ(InChild([&] {
                  DieAt = step;
                  UpdateDoorFile("BRIVELLE.CFG", [&](std::vector<std::string>& now) {
                      now = lines;
                      return true;
                  }, LineLength, Lines, DoorRun{.RewriteHook = Die, .Notice = {}});
                  return 1;
              }),
              0);
}

TEST_F(DoorJournalFileTest, TheNextRunFinishesOrDropsWhatADeadWriterLeft) {
    const std::string old = "TS:an old topic, long enough\r\nAC:10\r\n";
    const struct {
        const char* Why;
        DoorRewriteStep Step;
        std::vector<std::string> New;
        bool Finished;  // else the old content stays
    } cases[] = {
        {"died before writing", DoorRewriteStep::JournalWritten, {"AC:20"}, false},
        {"died before the cut", DoorRewriteStep::ContentWritten, {"AC:20"}, true},
        {"died growing it", DoorRewriteStep::ContentWritten, {"TS:a new topic, longer than the old one was", "AC:20"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        WriteFileBytes("BRIVELLE.CFG", old);
        DieRewriting(c.Step, c.New);
        EXPECT_EQ(JournalsHere().size(), 1u);
        std::vector<std::string> lines;
        DoorResult read = ReadDoorFile("BRIVELLE.CFG", lines, LineLength, Lines, {});
        ASSERT_TRUE(read.Ok) << DoorResultText(read);
        EXPECT_EQ(read.Note, "");
        std::string expected = old;
        if (c.Finished) {
            expected.clear();
            for (const std::string& line : c.New) expected += line + "\r\n";
        }
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), expected);
        EXPECT_TRUE(JournalsHere().empty());
    }
}

// An ending signal that comes in the middle of the rewrite waits for its end:
// the program dies by it with the new content whole and no journal left.
void TerminateMidway(DoorRewriteStep step) {
    // At this step the 7 new bytes are written and the old tail is still there, so dying at once
    // would leave a torn file.
    if (step == DoorRewriteStep::ContentWritten) raise(SIGTERM);
}

TEST_F(DoorJournalFileTest, AnEndingSignalWaitsUntilTheRewriteIsOver) {
    WriteFileBytes("BRIVELLE.CFG", "TS:an old topic, long enough\r\nAC:10\r\n");
    pid_t child = fork();
    if (child == 0) {
        signal(SIGTERM, SIG_DFL);
        UpdateDoorFile("BRIVELLE.CFG", [](std::vector<std::string>& now) {
            now = {"AC:20"};
            return true;
        }, LineLength, Lines, DoorRun{.RewriteHook = TerminateMidway, .Notice = {}});
        _exit(0);  // not reached: the held signal ends it once the rewrite is over
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "AC:20\r\n");
    EXPECT_TRUE(JournalsHere().empty());
}

// The door rewrote the torn file after the writer died: the journal may no
// longer be applied; it is kept aside and the sysop told where.
TEST_F(DoorJournalFileTest, AJournalIsNeverAppliedOverALaterChange) {
    WriteFileBytes("BRIVELLE.CFG", "TS:an old topic, long enough\r\nAC:10\r\n");
    DieRewriting(DoorRewriteStep::ContentWritten, {"AC:20"});
    EXPECT_EQ(WaitFor(StartNode({"--ordinary", "set", "BRIVELLE.CFG", "SY:", "node", "1"}, false)), 0);
    const std::string after_node = ReadFileBytes("BRIVELLE.CFG");
    std::vector<std::string> lines;
    DoorResult read = ReadDoorFile("BRIVELLE.CFG", lines, LineLength, Lines, {});
    ASSERT_TRUE(read.Ok) << DoorResultText(read);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), after_node);
    std::vector<KeptDoorJournal> kept = KeptDoorJournals("BRIVELLE.CFG");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].Readable);
    EXPECT_EQ(kept[0].Journal.New, "AC:20\r\n");
    EXPECT_EQ(read.File, "BRIVELLE.CFG");
    EXPECT_EQ(read.Note.rfind("an unfinished change is kept aside (see bvconfig check): ", 0), 0u) << read.Note;
    EXPECT_NE(read.Note.find(std::filesystem::path(kept[0].Path).filename().string()), std::string::npos) << read.Note;
    EXPECT_EQ(std::filesystem::exists(".BRIVELLE.CFG.bvconfig-journal"), false);
    // Later changes go on as usual.
    ASSERT_TRUE(UpdateDoorFile("BRIVELLE.CFG", [](std::vector<std::string>& now) {
        now.push_back("MS:600");
        return true;
    }, LineLength, Lines, {}).Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), after_node + "MS:600\r\n");
}

// A member of the file's group that may write it left the journal: it could
// have written the file itself, so its journal is taken and the rewrite finished.
TEST_F(DoorJournalFileTest, AJournalOfTheFilesWritingGroupIsTaken) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to the door's group";
    chmod(".", 0777);
    WriteFileBytes("BRIVELLE.CFG", "TS:an old topic, long enough\r\nAC:10\r\n");
    ASSERT_EQ(chown("BRIVELLE.CFG", 0, 65534), 0);
    ASSERT_EQ(chmod("BRIVELLE.CFG", 0664), 0);
    EXPECT_EQ(InChild([] {
                  if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 99;
                  DieAt = DoorRewriteStep::ContentWritten;
                  UpdateDoorFile("BRIVELLE.CFG", [](std::vector<std::string>& now) {
                      now = {"AC:20"};
                      return true;
                  }, LineLength, Lines, DoorRun{.RewriteHook = Die, .Notice = {}});
                  return 1;
              }),
              0);
    ASSERT_EQ(JournalsHere().size(), 1u);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadDoorFile("BRIVELLE.CFG", lines, LineLength, Lines, {}).Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "AC:20\r\n");
    EXPECT_TRUE(JournalsHere().empty());
}

// As root, a journal another user planted beside root's file is never read.
TEST_F(DoorJournalFileTest, AJournalOfAnotherUserIsNotTrustedForRootsFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, as the sysop who runs it so";
    const std::string old = "AC:10\r\n";
    WriteFileBytes("BRIVELLE.CFG", old);
    struct stat file {};
    ASSERT_EQ(stat("BRIVELLE.CFG", &file), 0);
    DoorJournal planted = JournalOf("", "AC:10\r\nCL:evil\r\n");
    planted.Inode = file.st_ino;
    planted.OldLength = 0;
    planted.OldHead.clear();
    WriteFileBytes(".BRIVELLE.CFG.bvconfig-journal", EncodeDoorJournal(planted));
    ASSERT_EQ(chown(".BRIVELLE.CFG.bvconfig-journal", 65534, 65534), 0);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadDoorFile("BRIVELLE.CFG", lines, LineLength, Lines, {}).Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), old);
    EXPECT_EQ(lines, std::vector<std::string>{"AC:10"});
}

}  // namespace
