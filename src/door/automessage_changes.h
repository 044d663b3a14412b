// The changes of BRIVELLE.DAT, each a locked transaction on the file as it is
// now: the posts are read again under the lock and the change is applied to
// them, so what another node wrote meanwhile stays. A save writes the listed
// posts, as the door does: after any save the file holds at most nine posts.
#pragma once
#include <string>
#include <vector>

#include "door/automessage_listing.h"
#include "door/door_file.h"
#include "door/door_result.h"

// What a save does. A post to delete or replace is named by the line the sysop
// saw under its number, never by the number alone. A line that failed the
// checks was pruned by the listing that showed it (its number skipped): deleting
// it is then already done, and replacing it puts the new line back in its place,
// after the listed post before it.
struct AutoMessageChange {
    std::string PendingNew;          // a line to append (Add, the generator); "" for none
    std::string ReplacedLine;        // the kept line listed under the number chosen; "" for none
    int ReplacedRank = 1;            // which of the equal lines of the window it was, from 1
    bool ReplacedFailed = false;     // it failed the checks, so the listing pruned it
    std::string AnchorLine;          // then: the listed post before it ("" for none)
    int AnchorRank = 1;
    std::string PendingReplacement;  // the new line; "" deletes
};

// Appends a post; a tenth listed post pushes out post number 1.
AutoMessageChange AddChange(const std::string& line);
// Deletes, or with a replacement replaces, the post listed under `number` in
// `seen`. A number without a post gives a change that only writes the window.
AutoMessageChange DeleteChange(const AutoMessageListing& seen, double number);
AutoMessageChange ReplaceChange(const AutoMessageListing& seen, double number, const std::string& replacement);

struct AutoMessageSaved {
    DoorResult Result;         // a failure of the file: nothing written
    bool PostMissing = false;  // the post seen cannot be changed: nothing written
    // ... because, though still on disk, it is no longer among the nine listed
    // (posts added since pushed it out) and a save would drop it; else it is
    // gone or was changed meanwhile.
    bool PostOutOfWindow = false;
};

// Why nothing was written when the post seen cannot be changed, for the
// screens ("That ...") and the commands ("the ..."): "post was changed or
// deleted meanwhile; nothing was written".
std::string PostMissingReason(const AutoMessageSaved& saved);

enum class AutoMessageApplied {
    Applied,
    PostMissing,      // the post seen is gone or was changed
    PostOutOfWindow,  // the post to replace is kept on disk but no longer listed
};

// The new content of the file for kept lines `now`. A post to delete that
// posts added since pushed out of the listed ones, while still on disk, goes
// with the save of the window (as every older line does); one to replace
// cannot be, and nothing is written.
AutoMessageApplied ApplyAutoMessageChange(const std::vector<std::string>& now, const AutoMessageChange& change,
                                          std::vector<std::string>& lines);

AutoMessageSaved SaveAutoMessages(const AutoMessageChange& change, const DoorRun& run);

// Mass kill: the file emptied, as confirmed, whatever it holds now; through a
// symbolic link the target is emptied and the link kept. An ordinary file that
// no other program holds, and that would be created again alike (TestDoorFile),
// is then deleted, as the listing deletes an empty file
// (a failure of that delete is no failure of the kill).
DoorResult KillAutoMessages(const DoorRun& run);
