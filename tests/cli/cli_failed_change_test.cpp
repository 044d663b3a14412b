// A script that tries again on 74 never doubles a post: a post whose write and
// write-back both failed (a persistent EIO) is not there, not even after the
// next run, and the retry posts it once.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "cli/cli_fixture.h"
#include "platform/file_faults.h"

namespace {

using CliFailedChangeTest = DatedCliTest;

TEST_F(CliFailedChangeTest, APostThatFailedIsNeverMadeAndTheRetryPostsOnce) {
    const std::string old = "A~" + Today + "~hi\r\n";
    WriteFileBytes("BRIVELLE.DAT", old);
    const std::string text = "The board is down on Sunday, back on Monday morning";
    InjectFileFault(FileStep::Write, EIO, 2);
    CliOutcome failed = RunCli({"automsg", "post", "--name", "Sysop", text});
    ClearFileFaults();
    EXPECT_EQ(failed.Status, 74);
    EXPECT_EQ(failed.Err, "bvconfig: BRIVELLE.DAT: cannot write: Input/output error\n"
                          "bvconfig: BRIVELLE.DAT: the old content could not be put back after the failed write; the "
                          "file holds part of the change until the next run puts the old content back from "
                          ".BRIVELLE.DAT.bvconfig-undo\n");
    CliOutcome listed = RunCli({"automsg", "list"});
    EXPECT_EQ(listed.Status, 0) << listed.Err;
    EXPECT_EQ(listed.Err, "");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), old);
    CliOutcome retried = RunCli({"automsg", "post", "--name", "Sysop", text});
    EXPECT_EQ(retried.Status, 0) << retried.Err;
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), old + "Sysop~" + Today + "~" + text + "\r\n");
}

}  // namespace
