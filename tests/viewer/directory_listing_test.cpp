/*
 * Checks the fixed-width cells of a directory listing and which names are listed at all; both
 * functions are called on plain names, without a simulated screen.
 */
#include <gtest/gtest.h>

#include "viewer/directory_listing.h"

namespace {

std::string Spaces(size_t count) { return std::string(count, ' '); }

// A cell has 18 columns: eight for the base name, four for the dot and extension, six for "<DIR> "
// or blanks. A leading dot starts no extension, so ".profile" fills the base.
TEST(ListingCell, EightThreeNamesFillOneCell) {
    struct Case {
        const char* Name;
        bool Directory;
        std::string Cell;
    };
    const Case cases[] = {
        {"BRIVELLE.CFG", false, "BRIVELLE.CFG      "},
        {".", true, ".           <DIR> "},
        {"..", true, "..          <DIR> "},
        {"README", false, "README" + Spaces(12)},
        {"ARCHIVE", true, "ARCHIVE     <DIR> "},
        {"a.b", false, "a       .b        "},
        {"notes.", false, "notes   .         "},  // the trailing dot is part of the name
        {".profile", false, ".profile" + Spaces(10)},
    };
    for (const Case& c : cases) EXPECT_EQ(ListingCell(c.Name, c.Directory), c.Cell) << c.Name;
}

TEST(ListingCell, LongerNamesWidenTheCellByWholeCells) {
    struct Case {
        std::string Name;
        bool Directory;
        std::string Cell;
    };
    // The extension stays at the right end of the widened cell: 9 + 17 + 4 + 6 = 36, two cells.
    // Only the last dot splits a name, and the 200-character one needs 216 columns, twelve cells.
    const Case cases[] = {
        {"ninechars.txt", false, "ninechars" + Spaces(17) + ".txt" + Spaces(6)},
        {"file.long", false, "file" + Spaces(21) + ".long" + Spaces(6)},
        {"archive.tar.gz", false, "archive.tar" + Spaces(15) + ".gz " + Spaces(6)},
        {"a_directory_of_26_letters", true, "a_directory_of_26_letters" + Spaces(5) + "<DIR> "},
        {std::string(200, 'n'), false, std::string(200, 'n') + Spaces(16)},
    };
    for (const Case& c : cases) {
        std::string cell = ListingCell(c.Name, c.Directory);
        EXPECT_EQ(cell, c.Cell) << c.Name;
        EXPECT_EQ(cell.size() % 18, 0u) << c.Name;
    }
}

TEST(ListingCell, DotFilesAreHiddenButTheDirectoryLinksAreListed) {
    EXPECT_TRUE(IsListed("."));
    EXPECT_TRUE(IsListed(".."));
    EXPECT_TRUE(IsListed("BRIVELLE.LOG"));
    EXPECT_FALSE(IsListed(".hidden"));
    // Only the exact names "." and ".." escape the leading-dot rule.
    EXPECT_FALSE(IsListed("..."));
    EXPECT_FALSE(IsListed(".BRIVELLE.DAT.x1Y2z3"));
}

}  // namespace
