// The automessage listing as a value: the file read by the door's rules (each
// line cut to 255 characters and cleaned, lines that are empty or hold no "~"
// skipped), its last 17 usable lines kept, the window of the last nine of
// those, and the verdict on each. Kept from the end: nodes append their posts,
// so a file that grew past 17 lines has its newest posts there. Reading it changes nothing; pruning is a change of its own.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "door/automessage_post.h"
#include "door/door_file.h"
#include "door/door_result.h"

struct ListedPost {
    int Number = 0;        // as listed, 1 to 9
    AutoMessage Post;
    std::string Line;      // the kept line it came from
};

struct AutoMessageListing {
    bool HasPosts = false;                           // false: no file, or an empty one ("No Posts.")
    std::vector<std::string> LastLines;              // usable lines, cut and cleaned, in file order
    std::array<std::string, ShownLimit + 1> ShownSlots;  // slot k: the kept line listed as number k
    int ShownCount = 0;                              // numbers used, failed lines included
    std::vector<ListedPost> Posts;                   // the window's valid posts, in file order
    std::vector<size_t> Pruned;                      // indexes in LastLines of the window's lines that fail
};

// The load's rule for one line as read: cleaned in place; false when the
// listing skips it.
bool CleanUsableLine(std::string& line);

// The listing of kept lines; a failing line still uses up its number, so the
// numbers of the valid posts may skip.
AutoMessageListing ListAutoMessages(const std::vector<std::string>& last_lines, bool has_posts, int current_year);

// Reads BRIVELLE.DAT under the shared lock into `listing`, the year rule taken
// from the system date. Changes nothing, not even an empty file.
DoorResult ReadAutoMessages(AutoMessageListing& listing, const DoorRun& run);

// Drops from the file, as it is now, the window's posts that fail; the file
// keeps only its kept lines then, as the door rewrites it. Writes nothing when
// none fails. `pruned` tells whether anything was written.
DoorResult PruneAutoMessages(const DoorRun& run, bool* pruned = nullptr);

// What the listing makes of each line of BRIVELLE.DAT as read (each cut to
// LineTruncateLength + 1 bytes, so that a longer one shows): the lines it cuts, cleans or
// ignores, those it does not read or list, those it prunes, and the posts it
// lists cut. `Index` is the line's place in `lines`; notes come line by line.
struct AutoMessageLineNote {
    size_t Index = 0;
    std::string Reason;
};
std::vector<AutoMessageLineNote> AutoMessageLineNotes(const std::vector<std::string>& lines, int current_year);

// The kept line listed under `number`, or "" when there is none.
const std::string& ShownSlotAt(const AutoMessageListing& listing, double number);
