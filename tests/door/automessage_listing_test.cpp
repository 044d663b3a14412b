// The notes of a check come from the listing's own reading: lines that do not
// count towards the 17 kept or the 9 listed are passed over as the listing does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/automessage_listing.h"
#include "doortext/text_cleaning.h"

namespace {

constexpr int Year = 2026;

std::string Post(int n) { return "P" + std::to_string(n) + "~12-01-2026~post " + std::to_string(n); }

// Line numbers (from 1) of the notes whose reason begins with `reason`.
std::vector<size_t> NotedLines(const std::vector<std::string>& lines, const std::string& reason) {
    std::vector<size_t> noted;
    for (const AutoMessageLineNote& note : AutoMessageLineNotes(lines, Year))
        if (note.Reason.rfind(reason, 0) == 0) noted.push_back(note.Index + 1);
    return noted;
}

TEST(AutoMessageLineNotesTest, UnusableLinesCountNeitherToTheKeptNorToTheListed) {
    // 19 posts, each after an empty line: posts 1 and 2 (lines 2, 4) are not
    // read, posts 3 to 10 (lines 6 to 20) not listed, the empty lines ignored.
    std::vector<std::string> lines;
    for (int n = 1; n <= 19; ++n) {
        lines.push_back("");
        lines.push_back(Post(n));
    }
    EXPECT_EQ(NotedLines(lines, "not read"), (std::vector<size_t>{2, 4}));
    EXPECT_EQ(NotedLines(lines, "not listed"), (std::vector<size_t>{6, 8, 10, 12, 14, 16, 18, 20}));
    EXPECT_EQ(NotedLines(lines, "ignored").size(), 19u);

    AutoMessageListing listing = ListAutoMessages({Post(1), Post(2), Post(3)}, true, Year);
    ASSERT_EQ(listing.Posts.size(), 3u);
    EXPECT_TRUE(AutoMessageLineNotes({Post(1), Post(2), Post(3)}, Year).empty()) << "a listing in full has no note";
}

TEST(AutoMessageLineNotesTest, AFailingPostOfTheWindowIsNamedAsPrunedAndKeepsItsPlace) {
    std::vector<std::string> lines = {Post(1), "X~13-01-2026~bad month", Post(3), "\x01" + Post(4)};
    std::vector<AutoMessageLineNote> notes = AutoMessageLineNotes(lines, Year);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].Index, 1u);
    EXPECT_EQ(notes[0].Reason.rfind("pruned by the listing: ", 0), 0u) << notes[0].Reason;
    EXPECT_EQ(notes[1].Index, 3u);
    EXPECT_EQ(notes[1].Reason, DroppedCharactersNote);
}

}  // namespace
