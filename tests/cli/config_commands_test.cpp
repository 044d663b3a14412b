/*
 * Runs the config commands set, get, unset and list through RunCli and compares exit status,
 * output, error text and the bytes left in BRIVELLE.CFG with exact expectations. Tests put the
 * file into a known state by writing or removing it, and a value passes from one command to the
 * next through that file alone. So a get after a set checks what was really stored, and a byte
 * comparison shows what a command left alone. The tables with a set in them remove the file before
 * each case, so no case sees the value of the one before.
 */
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <cstdio>

#include "cli/cli_fixture.h"

namespace {

// Tests here remove BRIVELLE.CFG and then set a value without --create, so the directory has to
// count as a door directory even while that file is absent.
class ConfigCommandsTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        MakeDoorDirectory();
    }
};

TEST_F(ConfigCommandsTest, SetTakesExactlyWhatTheEditorTakes) {
    // Texts exactly as long as their settings take: 69 for TS, 70 for the F keys, 127 for CL. The
    // table takes each at this length and refuses it with one character more.
    const std::string text69(69, 't'), text70(70, 'm'), text127(127, 'c');
    struct Case {
        std::string Key, Value;
        int Status;
        std::string Got;  // get afterwards, when accepted
    } const cases[] = {
        {"MS", "120", 0, "120"},         {"MS", "119", 1, ""},          {"ms:", "60000", 0, "60000"},
        {"MaximumTimeLimit", "60001", 1, ""}, {"MS", "", 1, ""},      {"MS", "299.9", 0, "299"},
        {"AC", "2000000000", 0, "2000000000"}, {"AC", "2000000001", 1, ""},  {"AC", "-.99999999", 1, ""},
        {"AC", "2000000000.5", 1, ""},   {"AC", ".5", 0, "0.5"},         {"AC", "-5", 1, ""},
        {"DE", "2", 1, ""},              {"DE", "3", 0, "3"},           {"DE", "10", 0, "10"},
        {"DE", "11", 1, ""},             {"DE", "2.9999999", 1, ""},
        {"C1", "0", 1, ""},              {"c1", "1", 0, "1"},           {"Colours6", "15", 0, "15"},
        {"C3", "16", 1, ""},             {"C2", "15.5", 1, ""},         {"C4", ".4", 0, "1"},  // taken; the door then puts its default in place
        {"TT", "2", 0, "2"},             {"TT", "3", 1, ""},            {"TT", "x", 0, "0"},
        {"TS", text69, 0, text69},       {"TS", text69 + "x", 1, ""},   {"TS", "Caf\xc3\xa9", 1, ""},
        {"F3", "  spaced out  ", 0, "spaced out"}, {"F9", text70, 0, text70}, {"F1", text70 + "x", 1, ""},
        {"CL", text127, 0, text127},     {"CL", text127 + "x", 1, ""},  {"SY", "a~b", 1, ""},
        {"TS", "\xff", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key + " " + c.Value);
        // Without this a refused value could not be told from one that was written: the check
        // below relies on the file being absent before the set.
        std::remove("BRIVELLE.CFG");
        CliOutcome set = RunCli({"config", "set", c.Key, c.Value});
        EXPECT_EQ(set.Status, c.Status) << set.Err;
        EXPECT_EQ(set.Out, "");
        // A refusal must leave no file behind, not even an empty one. There is nothing to read
        // back then, so the case ends here.
        if (c.Status != 0) {
            EXPECT_EQ(set.Err.rfind("bvconfig: ", 0), 0u);
            EXPECT_FALSE(FileExists("BRIVELLE.CFG")) << "a refused value changed the file";
            continue;
        }
        // Reads back the value in use, which can differ from the one typed: MS 299.9 comes back as
        // 299, cut and not rounded, and C4 .4 as 1.
        CliOutcome get = RunCli({"config", "get", c.Key});
        EXPECT_EQ(get.Status, 0);
        EXPECT_EQ(get.Out, c.Got + "\n");
    }
}

TEST_F(ConfigCommandsTest, ARefusalNamesWhatIsAccepted) {
    // 60001 has five characters, so only the range can refuse it, yet the message states both
    // limits. It also gives the setting's long name although the short key was typed.
    CliOutcome outcome = RunCli({"config", "set", "MS", "60001"});
    EXPECT_EQ(outcome.Err,
              "bvconfig: '60001' is refused for MaximumTimeLimit: it takes a number from 120 to 60000, of at most 5 "
              "characters\n");
}

// Stored as typed, as the editor stores it; where the door uses it otherwise, set says so.
TEST_F(ConfigCommandsTest, SetSaysWhenTheDoorUsesAValueOtherwise) {
    // Note is the whole of the error output, so an empty one demands silence. File is the whole of
    // BRIVELLE.CFG afterwards; where it is empty no line is kept, as for DE 3, which is what DE
    // has without a line.
    struct Case {
        std::string Key, Value, Note, File;
    } const cases[] = {
        {"MS", "600.7", "bvconfig: MS 600.7 is used as 600\n", "MS:600.7\r\n"},
        {"MS", "600", "", "MS:600\r\n"},
        {"MS", "1e3", "", "MS:1000\r\n"},
        {"C4", ".4", "bvconfig: C4 .4 is used as 1\n", "C4:.4\r\n"},
        {"TT", "x", "bvconfig: TT x is used as 0\n", ""},
        {"AC", "12abc", "bvconfig: AC 12abc is used as 12\n", "AC:12\r\n"},
        {"AC", "-.5", "", ""},
        {"DE", "3", "", ""},
        {"F3", "  spaced out  ", "bvconfig: F3 '  spaced out  ' is used as 'spaced out'\n", "F3:spaced out\r\n"},
        {"TS", "A topic", "", "TS:A topic\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key + " " + c.Value);
        std::remove("BRIVELLE.CFG");
        CliOutcome set = RunCli({"config", "set", c.Key, c.Value});
        // A note is no refusal: the status stays 0 whether or not the value is used otherwise.
        EXPECT_EQ(set.Status, 0);
        EXPECT_EQ(set.Err, c.Note);
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), c.File);
    }
}

TEST_F(ConfigCommandsTest, SetChangesOnlyItsOwnLineAndUnsetRemovesIt) {
    // Lines a rewrite might be tempted to tidy: a key in lower case, trailing spaces, an unknown
    // key, and C1:0, which set itself would refuse. They must survive both changes byte for byte,
    // while the new AC line goes to the end.
    WriteFileBytes("BRIVELLE.CFG", "ts:Our topic  \r\nXX:kept as it is\r\nMS:900\r\nC1:0\r\n");
    ASSERT_EQ(RunCli({"config", "set", "AC", "10"}).Status, 0);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "ts:Our topic  \r\nXX:kept as it is\r\nMS:900\r\nC1:0\r\nAC:10\r\n");
    ASSERT_EQ(RunCli({"config", "unset", "MaximumTimeLimit"}).Status, 0);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "ts:Our topic  \r\nXX:kept as it is\r\nC1:0\r\nAC:10\r\n");
    // With its line gone MS falls back to the default, 300, and not to the 900 it had before.
    EXPECT_EQ(RunCli({"config", "get", "MS"}).Out, "300\n");
    EXPECT_EQ(RunCli({"config", "unset", "nonsense"}).Status, 2);
}

TEST_F(ConfigCommandsTest, ListShowsEverySettingInFileOrderAndJsonReadsBack) {
    WriteFileBytes("BRIVELLE.CFG", "MS:900\r\nTS:Topic\r\nC3:12\r\n");
    CliOutcome text = RunCli({"config", "list"});
    EXPECT_EQ(text.Status, 0);
    // The spaces are part of the check: keys, names and values stand in columns, and only a
    // setting the file lacks carries the default mark.
    EXPECT_NE(text.Out.find("MS  MaximumTimeLimit     900\n"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("C1  Colours1             15  (default)\n"), std::string::npos) << text.Out;

    CliOutcome json = RunCli({"config", "list", "--json"});
    ASSERT_EQ(json.Status, 0);
    nlohmann::json list = nlohmann::json::parse(json.Out);
    // The list has all 22 settings though the file holds three, and keeps its own order from F1 to
    // TT, whatever the order of the lines in the file.
    ASSERT_EQ(list.size(), 22u);
    EXPECT_EQ(list[0]["key"], "F1");
    EXPECT_EQ(list[21]["key"], "TT");
    for (const auto& entry : list) {
        if (entry["key"] == "MS") {
            EXPECT_EQ(entry["name"], "MaximumTimeLimit");
            // The type is checked as well as the value, since a script reading the list needs 900
            // as a number and not as the string "900".
            EXPECT_TRUE(entry["value"].is_number_integer());
            EXPECT_EQ(entry["value"], 900);
            EXPECT_EQ(entry["default"], false);
        }
        if (entry["key"] == "TS") {
            EXPECT_EQ(entry["value"], "Topic");
        }
        if (entry["key"] == "C1") {
            EXPECT_EQ(entry["default"], true);
        }
        if (entry["key"] == "DE") {
            EXPECT_EQ(entry["value"], 3);
        }
    }
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:900\r\nTS:Topic\r\nC3:12\r\n") << "listing changed the file";
}

TEST_F(ConfigCommandsTest, AFractionIsAJsonNumberAsShortAsTheScreenShowsIt) {
    WriteFileBytes("BRIVELLE.CFG", "AC:16.66667\r\n");
    nlohmann::json list = nlohmann::json::parse(RunCli({"config", "list", "--json"}).Out);
    for (const auto& entry : list)
        if (entry["key"] == "AC") {
            // The dumped text is compared because a comparison of numbers would not show
            // superfluous digits, such as 16.666670000000001.
            EXPECT_EQ(entry["value"].dump(), "16.66667");
        }
}

// get and list give the values the door and the console use.
TEST_F(ConfigCommandsTest, ValuesAreThoseInUse) {
    // Four values that set would refuse but a file can still hold. Reading does not fail on them
    // and does not repeat them: C4:16 is given as 1, and DE:2 as 3.
    WriteFileBytes("BRIVELLE.CFG", "C3:0\r\nC4:16\r\nC1:15.5\r\nDE:2\r\n");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"C3", "9"}, {"C4", "1"}, {"C1", "15"}, {"DE", "3"}})
        EXPECT_EQ(RunCli({"config", "get", key}).Out, value + "\n") << key;
}

// An empty entrance message is one the door replaces with its own: get and list
// give that, get --stored the empty text the file holds. Texts the door leaves
// empty stay empty.
TEST_F(ConfigCommandsTest, AnEmptyEntranceMessageIsTheDoorsOwn) {
    const std::string door_text = "SysOp Breaking in for Chat...";
    // File is what BRIVELLE.CFG holds before the command runs. The cases put --stored before and
    // after the key, and show that it matters only where the stored text is empty and the door has
    // its own: MS gives its default, 300, with it too.
    struct Case {
        std::string File;
        std::vector<std::string> Arguments;
        std::string Out;
    } const cases[] = {
        {"", {"config", "get", "SY"}, door_text + "\n"},
        {"", {"config", "get", "ChatEntranceMessage", "--stored"}, "\n"},
        {"", {"config", "get", "--stored", "TS"}, "\n"},
        {"", {"config", "get", "TS"}, "\n"},
        {"SY:Hi there\r\n", {"config", "get", "SY"}, "Hi there\n"},
        {"SY:Hi there\r\n", {"config", "get", "SY", "--stored"}, "Hi there\n"},
        {"", {"config", "get", "--stored", "MS"}, "300\n"},
    };
    for (const Case& c : cases) {
        WriteFileBytes("BRIVELLE.CFG", c.File);
        CliOutcome get = RunCli(c.Arguments);
        EXPECT_EQ(get.Status, 0) << get.Err;
        EXPECT_EQ(get.Out, c.Out) << c.Arguments.back() << " of '" << c.File << "'";
    }
    WriteFileBytes("BRIVELLE.CFG", "");
    EXPECT_NE(RunCli({"config", "list"}).Out.find("SY  ChatEntranceMessage  " + door_text + "  (default)\n"),
              std::string::npos);
    for (const auto& entry : nlohmann::json::parse(RunCli({"config", "list", "--json"}).Out))
        if (entry["key"] == "SY") {
            // The substituted text still counts as the default, so a reader of the list can tell
            // it from the same words stored in the file.
            EXPECT_EQ(entry["value"], door_text);
            EXPECT_EQ(entry["default"], true);
        }
}

TEST_F(ConfigCommandsTest, ReadingNeverTouchesTheFiles) {
    // The name is in lower case on purpose: a read must find the settings absent, keep this file
    // although it is empty, and not make a second one under the upper-case name.
    WriteFileBytes("brivelle.cfg", "");
    EXPECT_EQ(RunCli({"config", "get", "MS"}).Out, "300\n");
    EXPECT_TRUE(FileExists("brivelle.cfg")) << "an empty file was deleted by a read";
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
}

TEST_F(ConfigCommandsTest, AFileErrorExitsSeventyFourAndNamesTheFile) {
    // A directory under the file's name makes opening it for writing fail for every user, root
    // included, which permission bits would not do.
    ASSERT_EQ(mkdir("BRIVELLE.CFG", 0755), 0);
    CliOutcome outcome = RunCli({"config", "set", "MS", "600"});
    EXPECT_EQ(outcome.Status, 74);
    EXPECT_EQ(outcome.Err, "bvconfig: BRIVELLE.CFG: cannot open: Is a directory\n");
}

}  // namespace
