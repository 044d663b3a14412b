// The listing of the current directory that the viewer menu shows, in the
// layout of the DOS FILES command, with Linux names in place of 8.3 ones.
#pragma once
#include <string>
#include <string_view>

// A name of the file system (UTF-8) as the listing shows it: by its characters,
// each in code page 437, or as '?' where code page 437 lacks it or the bytes are
// not UTF-8, as ls shows what it cannot print.
std::string ShownName(std::string_view name);

// One entry, its name as shown: the name part padded to 8, a full stop and the extension padded
// to 4, then "<DIR> " or six blanks. A longer name widens the cell by whole
// 18-column cells, the extension and the tag staying at its end.
std::string ListingCell(std::string_view name, bool directory);

// Names that begin with a dot are hidden files; "." and ".." are listed.
bool IsListed(std::string_view name);

// The path line, the cells in the order the file system gives them, and the
// free-space line, printed at the cursor with line ends.
void PrintDirectoryListing();
