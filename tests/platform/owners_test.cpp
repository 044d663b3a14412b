// What is held is freed by its owner on every way out: a reader's file when
// reading ends the program, the ending signals when a step throws.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/line_reader.h"
#include "platform/owned_descriptor.h"
#include "platform/signal_hold.h"
#include "support/temp_directory.h"

namespace {

// The listing holds a descriptor of its own while it runs and counts that too. The surplus is the
// same in each call, so only differences between two counts mean something.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// With a null set pthread_sigmask changes nothing and only reports the calling thread's mask.
bool Blocked(int signal) {
    sigset_t now;
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    return sigismember(&now, signal) == 1;
}

class OwnersTest : public ::testing::Test {
protected:
    void SetUp() override { Scratch = EnterScratchDirectory(); }
    void TearDown() override { LeaveScratchDirectory(Scratch); }
    ScratchDirectory Scratch;
};

// The throw comes after one of two lines, so the file is still open when unwinding destroys the
// reader. Only the reader's destructor can bring the count back.
TEST_F(OwnersTest, AReaderLeftByAnExceptionClosesItsFile) {
    WriteFileBytes("LINES.TXT", "one\r\ntwo\r\n");
    const int before = OpenDescriptors();
    try {
        LineReader reader;
        ASSERT_EQ(OpenLineReader(reader, "LINES.TXT"), 0);
        EXPECT_EQ(OpenDescriptors(), before + 1);
        std::string line;
        ASSERT_TRUE(ReadLine(reader, line, 10));
        throw std::runtime_error("the program ends mid-file");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// A refused open also gives up the file held before it: after FOLDER and PIPE the count is back at
// its start, though A.TXT had been open. Nobody writes to the pipe, so an open that waited for a
// writer would hang here.
TEST_F(OwnersTest, AReaderOpenedAgainOrRefusedKeepsNoDescriptor) {
    WriteFileBytes("A.TXT", "a\r\n");
    std::filesystem::create_directory("FOLDER");
    ASSERT_EQ(mkfifo("PIPE", 0600), 0);
    const int before = OpenDescriptors();
    {
        LineReader reader;
        ASSERT_EQ(OpenLineReader(reader, "A.TXT"), 0);
        ASSERT_EQ(OpenLineReader(reader, "A.TXT"), 0);  // the first file closed
        EXPECT_EQ(OpenDescriptors(), before + 1);
        EXPECT_NE(OpenLineReader(reader, "FOLDER"), 0);
        EXPECT_NE(OpenLineReader(reader, "PIPE"), 0);
        EXPECT_FALSE(LineReaderIsOpen(reader));
        EXPECT_EQ(OpenDescriptors(), before);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// A borrowed descriptor stays the caller's when the reader goes.
TEST_F(OwnersTest, AReaderOfABorrowedDescriptorLeavesItOpen) {
    WriteFileBytes("A.TXT", "a\r\n");
    OwnedDescriptor mine(open("A.TXT", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(mine.IsOpen());
    {
        LineReader reader;
        AttachLineReader(reader, mine.Get(), "A.TXT");
        std::string line;
        EXPECT_TRUE(ReadLine(reader, line, 10));
    }
    // On a closed descriptor fcntl returns -1, so this shows that it is still open and its flag
    // unchanged.
    EXPECT_EQ(fcntl(mine.Get(), F_GETFD), FD_CLOEXEC);
}

// Moving leaves the source closed, and moving back makes it an owner again, so the count never
// includes one file twice.
TEST_F(OwnersTest, ADescriptorHasOneOwnerAtATime) {
    WriteFileBytes("A.TXT", "a\r\n");
    const int before = OpenDescriptors();
    {
        OwnedDescriptor first(open("A.TXT", O_RDONLY | O_CLOEXEC));
        OwnedDescriptor second = std::move(first);
        EXPECT_FALSE(first.IsOpen());
        first = std::move(second);
        EXPECT_TRUE(first.IsOpen());
        // The new file is opened before Reset runs, so both are open for a moment; one remains
        // afterwards.
        first.Reset(open("A.TXT", O_RDONLY | O_CLOEXEC));  // the old one closed
        EXPECT_EQ(OpenDescriptors(), before + 1);
        // Release hands over the duty to close, so without the close below the last count would be
        // one too high.
        int handed = first.Release();
        EXPECT_FALSE(first.IsOpen());
        close(handed);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// The inner scope covers the normal way out, the throw the other.
TEST(EndingSignalsHeldTest, TheSignalsAreLetGoOnEveryWayOut) {
    // Were SIGTERM blocked beforehand, the checks after the scope could not tell a release from a
    // leftover.
    ASSERT_FALSE(Blocked(SIGTERM));
    {
        EndingSignalsHeld held;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGPIPE}) EXPECT_TRUE(Blocked(signal)) << signal;
    }
    EXPECT_FALSE(Blocked(SIGTERM));
    try {
        EndingSignalsHeld held;
        throw std::runtime_error("a failed step");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(Blocked(SIGINT));
    EXPECT_FALSE(Blocked(SIGPIPE));
}

}  // namespace
