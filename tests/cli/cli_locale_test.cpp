// The commands in a locale that is not UTF-8 (Latin-1, built for the test):
// arguments are read in the locale's character set, and what the messages
// quote comes out in it, not as UTF-8 bytes the terminal would garble.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cli/cli_binary.h"
#include "cli/cli_fixture.h"
#include "support/temp_directory.h"

namespace {

class CliLocaleTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        // localedef writes the locale under the scratch directory, which goes with the test.
        const std::string command = "localedef -i en_US -f ISO-8859-1 '" + Scratch.Path +
                                    "/locale/en_US.ISO-8859-1' >localedef.log 2>&1";
        ASSERT_EQ(std::system(("mkdir -p '" + Scratch.Path + "/locale' && " + command).c_str()), 0)
            << "no Latin-1 locale could be built (scripts/install-deps installs locales)";
        WriteFileBytes("BRIVELLE.DAT", "");
        WriteFileBytes("BRIVELLE.CFG", "");
    }
    BinaryOutcome InLatin1(std::vector<std::string> arguments) {
        BinaryRun run;
        run.Arguments = std::move(arguments);
        run.Environment = {"LOCPATH=" + Scratch.Path + "/locale", "LC_ALL=en_US.ISO-8859-1"};
        return RunBinary(run);
    }
};

TEST_F(CliLocaleTest, ArgumentsAreReadAndQuotedInTheLocalesCharacterSet) {
    struct Case {
        const char* Why;
        std::vector<std::string> Arguments;
        int Status;
        std::string Err;
    } const cases[] = {
        {"plain ASCII is taken", {"automsg", "post", "--name", "Jose", "hello there"}, 0, ""},
        {"a Latin-1 e acute is read as one, and quoted in Latin-1",
         {"automsg", "post", "--name", "Jos\xe9", "x"},
         1,
         "bvconfig: --name holds '\xe9': the door takes printable ASCII characters other than ~\n"},
        {"the same in a setting's value", {"config", "set", "TS", "Caf\xe9"}, 1,
         "bvconfig: TS: holds '\xe9': the door takes printable ASCII characters other than ~\n"},
        {"UTF-8 bytes are two Latin-1 characters, the first of which code page 437 lacks",
         {"automsg", "post", "--name", "Jos\xc3\xa9", "x"},
         1,
         "bvconfig: --name holds '\xc3': the door takes printable ASCII characters other than ~\n"},
    };
    for (const Case& c : cases) {
        BinaryOutcome outcome = InLatin1(c.Arguments);
        EXPECT_EQ(outcome.Status, c.Status) << c.Why;
        EXPECT_EQ(outcome.Err, c.Err) << c.Why;
    }
    BinaryOutcome listed = InLatin1({"automsg", "list"});
    EXPECT_EQ(listed.Status, 0);
    EXPECT_NE(listed.Out.find("Jose: hello there\n"), std::string::npos) << listed.Out;
    EXPECT_EQ(listed.Out.find("Jos\xe9"), std::string::npos) << "a refused post was written";
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "");
}

}  // namespace
