/*
 * Runs the menu on scripted keys in a scratch directory and checks the listing, the choices and
 * the way back from a viewing. Extra waits and special keys are scripted before RunMenu, which
 * adds its own keys and runs until the menu returns, the program ends or the script has no more
 * keys. What varies between machines, such as the path, the free space and the order of entries,
 * is either worked out from the same directory or overwritten on the simulated screen before
 * comparing. Restart gives a fresh program state but keeps the files, and message times are read
 * from the simulated clock.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <vector>

#include "doortext/codepage437.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "toolkit/screen_primitives.h"
#include "viewer/directory_listing.h"
#include "viewer/viewer_menu.h"
#include "viewer_fixture.h"

namespace {

// Exactly 80 characters, so it can be compared with the whole of row 3 without padding.
const char* const MenuLine = "[A]utomessage Backlog  [S]ysop Messages  [O]ther Misc Text/Ascii Files  [R]eturn";

class ViewerMenuTest : public ViewerTest {
protected:
    // An empty string adds no keys: the menu then runs on what the test has scripted before, or
    // stops at its first wait for a key.
    RunOutcome RunMenu(std::string_view keys) {
        ScriptKeys(keys);
        return RunScreen(TheConsole, ViewerMenu);
    }
    // A door directory with the four door files, a text file and a folder.
    void MakeDoorDirectory() {
        // With ARCHIVE, the log and the entries "." and "..", these make 8 listed entries, which
        // fill two rows of four cells. The tests below count on that number.
        for (const char* name : {"BRIVELLE.CFG", "BRIVELLE.DAT", "BRIVELLE.MSG", "README"})
            WriteFileBytes(name, "x\r\n");
        WriteFileBytes("BRIVELLE.LOG", NumberedLines(5));
        std::filesystem::create_directory("ARCHIVE");
    }
};

// Gives the order readdir yields, unsorted, as the menu is expected to show it. IsListed is the
// program's own filter, so the tests check the hiding of dot-files separately.
std::vector<std::string> ListedNamesInDirectoryOrder() {
    std::vector<std::string> names;
    DIR* directory = opendir(".");
    while (const dirent* entry = readdir(directory))
        if (IsListed(entry->d_name)) names.push_back(entry->d_name);
    closedir(directory);
    return names;
}

// The 18-column cells of rows first..last, as they stand.
std::vector<std::string> CellsOfRows(int first, int last) {
    // Cells start at columns 1, 19, 37 and 55; one at 73 would end in column 90, so columns 73 to
    // 80 are not looked at. Blank cells are left out, which makes the size the number of filled
    // cells.
    std::vector<std::string> cells;
    for (int row = first; row <= last; ++row)
        for (int column = 1; column + 17 <= 80; column += 18) {
            std::string cell = TextAt(row, column, column + 17);
            if (cell != std::string(18, ' ')) cells.push_back(cell);
        }
    return cells;
}

// Overwrites a row of the simulated screen after a run. Clearing the rest of the row removes the
// tail of a longer old text, so the result does not depend on what stood there.
void PrintAt(int row, const std::string& text) {
    Locate(row, 1);
    SetForeground(15);
    PrintText(text);
    ClearToColumn(81);
}

// The whole row has to match: one leading blank, digits without separators, then the words.
bool IsFreeSpaceLine(const std::string& row) { return std::regex_match(row, std::regex(" [0-9]+ Bytes free")); }

// The screen with the free space in a fixed form: other programs write to the disk meanwhile.
std::string ScreenWithFixedFreeSpace() {
    // The row of the free space depends on the number of entries, so the whole work area is
    // searched.
    for (int row = 5; row <= 22; ++row)
        if (IsFreeSpaceLine(TrimmedRow(row))) PrintAt(row, " 123456789 Bytes free");
    return ScreenAsGoldenText();
}

// Only the characters: blank cells keep whatever colour they were cleared in.
std::string ScreenCharacters() {
    // Called for its change to the screen; the text it returns, which is more than characters, is
    // not used.
    ScreenWithFixedFreeSpace();
    std::string text;
    for (int row = 1; row <= Screen().Rows; ++row) text += RowText(row) + "\n";
    return text;
}

// With position 0, rfind tries only the start of the text. The prompts need this because the input
// field follows them in the row.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST_F(ViewerMenuTest, TheMenuAndTheListing) {
    MakeDoorDirectory();
    WriteFileBytes(".hidden", "not listed");
    RunOutcome outcome = RunMenu("");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(RowText(3), MenuLine);
    // The brackets are in colour 7, the key letter in 11 and the rest in 15.
    EXPECT_EQ(RowColours(3).substr(0, 12), "7b7fffffffff");
    EXPECT_EQ(TrimmedRow(5), std::filesystem::current_path().string());
    EXPECT_TRUE(IsFreeSpaceLine(TrimmedRow(8))) << TrimmedRow(8);
    EXPECT_EQ(TrimmedRow(9), "");
    EXPECT_EQ(Screen().BandTop, 1);
    EXPECT_EQ(Screen().BandBottom, 24);

    // The path, the free space and the order of the entries vary: fix them before comparing.
    std::vector<std::string> cells = CellsOfRows(6, 7);
    // Ends the test on another count, since the lines below index cells 0 to 7.
    ASSERT_EQ(cells.size(), 8u);
    std::sort(cells.begin(), cells.end());
    // These rows are rewritten in foreground 15, so for them the golden screen compares the text
    // and not the colours the menu chose.
    PrintAt(5, "/door");
    PrintAt(6, cells[0] + cells[1] + cells[2] + cells[3]);
    PrintAt(7, cells[4] + cells[5] + cells[6] + cells[7]);
    ScreenWithFixedFreeSpace();
    EXPECT_TRUE(MatchesGoldenScreen("viewer_menu"));
}

TEST_F(ViewerMenuTest, EntriesComeInTheFileSystemsOrderWithoutHiddenFiles) {
    MakeDoorDirectory();
    WriteFileBytes(".BRIVELLE.DAT.tmp", "");
    std::filesystem::create_directory(".config");
    RunMenu("");
    std::vector<std::string> expected;
    // Expected cells come from the program's own ListingCell, so this compares order and
    // selection; the two literal <DIR> cells below pin the format.
    for (const std::string& name : ListedNamesInDirectoryOrder())
        expected.push_back(ListingCell(name, std::filesystem::is_directory(name)));
    std::vector<std::string> cells = CellsOfRows(6, 7);
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(cells.size(), 8u) << "the two dot-files are hidden";
    EXPECT_NE(std::find(cells.begin(), cells.end(), ".           <DIR> "), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), "..          <DIR> "), cells.end());
}

TEST_F(ViewerMenuTest, ALongNameIsWidenedOverSeveralCells) {
    const std::string name = "a_rather_long_name_for_a_log.text";
    WriteFileBytes(name, "x\r\n");
    RunMenu("");
    std::string listing;
    // The cell takes three columns of 18. With "." and ".." that is 18 + 18 + 54 = 90 columns,
    // more than one row holds, so both rows are searched.
    for (int row = 6; row <= 7; ++row) listing += RowText(row);
    std::string cell = ListingCell(name, false);
    EXPECT_EQ(cell.size(), 54u);
    EXPECT_NE(listing.find(cell), std::string::npos) << listing;
}

// Names of the file system are UTF-8: listed by their characters in code page 437
// ('?' where it has none, or for bytes that are not UTF-8), cells as wide as the
// characters count, the path line likewise.
TEST_F(ViewerMenuTest, UnicodeNamesAreListedByTheirCharacters) {
    std::filesystem::create_directory("dossier_\u00e9t\u00e9");
    // The files below are written by relative name, so the test must not go on in the wrong
    // directory.
    ASSERT_EQ(chdir("dossier_\u00e9t\u00e9"), 0);
    WriteFileBytes("caf\u00e9.txt", "x\r\n");
    WriteFileBytes("\u65e5\u672c.txt", "x\r\n");
    WriteFileBytes("bad\xff" ".txt", "x\r\n");
    WriteFileBytes("\u00c5ngstr\u00f6m_long.text", "x\r\n");
    RunMenu("");
    EXPECT_EQ(TrimmedRow(5), Utf8ToCp437Replacing(std::filesystem::current_path().string(), '?'));
    EXPECT_TRUE(TrimmedRow(5).ends_with("/dossier_\x82t\x82")) << TrimmedRow(5);
    // Five cells of 18 and one of 36 need more than one row, and their order is the file system's,
    // so the rows are joined and searched for each cell.
    std::string listing = RowText(6) + RowText(7) + RowText(8);
    for (const std::string& cell : {std::string("caf\x82    .txt      "), std::string("??      .txt      "),
                                    std::string("bad?    .txt      "),
                                    "\x8fngstr\x94m_long" + std::string(12, ' ') + ".text" + std::string(6, ' ')})
        EXPECT_NE(listing.find(cell), std::string::npos) << Cp437ToUtf8(cell) << " in\n" << Cp437ToUtf8(listing);
    // The working directory belongs to the whole process, so it is set back to the scratch
    // directory.
    ASSERT_EQ(chdir(".."), 0);
}

// The name typed at O is code page 437 (the é of a UTF-8 terminal comes as its
// byte); the file it names is found by its UTF-8 name.
TEST_F(ViewerMenuTest, AUnicodeNameTypedAtOOpensTheFile) {
    WriteFileBytes("caf\u00e9.txt", "Bonjour\r\n");
    Hooks.StopAtLongWaits = true;  // at the viewer's closing wait
    // The first Enter ends the file name, the second leaves the keyword empty.
    RunOutcome outcome = RunMenu("ocaf\x82.txt\r\r");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TrimmedRow(5), "Bonjour") << "the file is shown";

    Restart();
    // Restart replaces the hooks with fresh ones, so the flag has to be set again. The 3-second
    // message is below the hook's 10-second limit and still runs out.
    Hooks.StopAtLongWaits = true;
    outcome = RunMenu("ocafe.txt\r");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_NEAR(SimulatedElapsed(), 3, 0.01) << "an e without its accent names another file: not found";
}

TEST_F(ViewerMenuTest, AListingLongerThanTheWorkAreaKeepsItsEndInView) {
    // With "." and ".." there are 100 entries, or 25 full rows of four. The work area has 18 rows,
    // so after the free space and an empty row 16 rows of cells remain, 64 in all.
    for (int i = 0; i < 98; ++i) WriteFileBytes("FILE" + std::to_string(i) + ".TXT", "x");
    RunMenu("");
    EXPECT_TRUE(IsFreeSpaceLine(TrimmedRow(21))) << TrimmedRow(21);
    EXPECT_EQ(TrimmedRow(22), "");
    EXPECT_NE(TrimmedRow(5), std::filesystem::current_path().string()) << "the path line has scrolled away";
    EXPECT_EQ(CellsOfRows(5, 20).size(), 16u * 4) << "the area's other rows are full of cells";
    EXPECT_EQ(TrimmedRow(23), std::string(80, '\xC4')) << "the frame rule below the area stays";
}

TEST_F(ViewerMenuTest, RAndEscReturnWithTheWorkAreaCleared) {
    for (const char* key : {"r", "R", "\x1b"}) {
        Restart();
        RunOutcome outcome = RunMenu(key);
        EXPECT_TRUE(outcome.Returned) << key;
        for (int row = 5; row <= 22; ++row) EXPECT_EQ(TrimmedRow(row), "") << key << " row " << row;
        EXPECT_EQ(CursorRow(), 3);
        EXPECT_EQ(CursorColumn(), 1);
    }
}

TEST_F(ViewerMenuTest, LowerCaseKeysChooseLikeCapitals) {
    MakeDoorDirectory();
    // The file now has a lower-case name, and oreadme below is typed in lower case for README:
    // choosing must work with either.
    std::filesystem::rename("BRIVELLE.MSG", "brivelle.msg");
    struct Case {
        const char* Keys;
        const char* Row3;
    };
    const Case cases[] = {
        {"a", "Keyword Search:"}, {"A", "Keyword Search:"}, {"s", "Keyword Search:"},
        {"o", "ASCII FileName.Ext:"}, {"oreadme\r", "Keyword Search:"},
    };
    for (const Case& c : cases) {
        Restart();
        RunOutcome outcome = RunMenu(c.Keys);
        EXPECT_TRUE(outcome.WaitingForKey) << c.Keys;
        EXPECT_TRUE(StartsWith(RowText(3), c.Row3)) << c.Keys << ": " << RowText(3);
    }
}

TEST_F(ViewerMenuTest, OtherKeysLeaveTheScreenAsItIs) {
    MakeDoorDirectory();
    RunMenu("");
    std::string before = ScreenWithFixedFreeSpace();
    // The second run starts from a fresh state, so any difference from the first comes from the
    // keys scripted below.
    Restart();
    ScriptKeys("zq1 ");
    ScriptKey(Key::Up);
    ScriptKey(Key::Function(1));
    ScriptKey(Key::Extended(30));  // Alt-A: a zero and the scan code, never the letter
    RunOutcome outcome = RunMenu("");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(ScreenWithFixedFreeSpace(), before);
}

TEST_F(ViewerMenuTest, AnEmptyFileNameRedrawsWithoutViewing) {
    MakeDoorDirectory();
    RunMenu("");
    std::string before = ScreenWithFixedFreeSpace();
    // Enter alone, Esc, and blanks alone all count as no name.
    for (const char* keys : {"o\r", "o\x1b", "O   \r"}) {
        Restart();
        RunOutcome outcome = RunMenu(keys);
        EXPECT_TRUE(outcome.WaitingForKey) << keys;
        EXPECT_EQ(ScreenWithFixedFreeSpace(), before) << keys;
    }
}

TEST_F(ViewerMenuTest, TheNotFoundMessageThenTheMenuAgain) {
    // The scratch directory has no door files here, so the message comes at once, without a
    // keyword prompt, and the menu returns after 3 seconds.
    RunOutcome outcome = RunMenu("a");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(RowText(3), MenuLine);
    EXPECT_NEAR(SimulatedElapsed(), 3, 0.01);

    Restart();
    ScriptKeys("oNO SUCH FILE.TXT\r");
    ScriptWait(1);
    ScriptKeys("r");
    outcome = RunMenu("");
    EXPECT_TRUE(outcome.Returned) << "a key during the message is the next choice";
    EXPECT_NEAR(SimulatedElapsed(), 1, 0.01);
}

TEST_F(ViewerMenuTest, AKeyThatEndsTheClosingWaitIsTheNextChoice) {
    MakeDoorDirectory();
    // The Enter gives an empty keyword, and the short file reaches its closing wait without a page
    // end. The r comes 2 seconds into that wait, ends it and is kept for the menu.
    ScriptKeys("a\r");
    ScriptWait(2);
    ScriptKeys("r");
    RunOutcome outcome = RunMenu("");
    EXPECT_TRUE(outcome.Returned);
    EXPECT_NEAR(SimulatedElapsed(), 2, 0.01);

    Restart();
    ScriptKeys("a\r");
    ScriptWait(2);
    ScriptKeys("a");
    outcome = RunMenu("");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_TRUE(StartsWith(RowText(3), "Keyword Search:")) << "the backlog opens again";
    EXPECT_EQ(TrimmedRow(5), std::filesystem::current_path().string()) << "after the menu was drawn afresh";
}

TEST_F(ViewerMenuTest, AfterAViewingTheMenuIsDrawnAfresh) {
    MakeDoorDirectory();
    RunMenu("");
    std::string before = ScreenCharacters();
    Restart();
    // StopAtLongWaits is off and no key follows, so the closing wait runs out on the simulated
    // clock before the menu is drawn.
    RunOutcome outcome = RunMenu("a\r");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_NEAR(SimulatedElapsed(), 59.69, 0.02);
    EXPECT_EQ(ScreenCharacters(), before);
}

TEST_F(ViewerMenuTest, TheIdleTimeOutEndsTheProgramFromHere) {
    // The scripted wait is longer than the idle limit. With an empty script the run would stop as
    // waiting for a key before the time-out could come.
    ScriptWait(200);
    RunOutcome outcome = RunMenu("");
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(TrimmedRow(24), "\xFE Inactive Timeout.");
    EXPECT_LE(SimulatedElapsed(), 121);
}

}  // namespace
