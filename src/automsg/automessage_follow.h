// The editor's listing following BRIVELLE.DAT while it waits for a command
// key: other nodes post and the door prunes meanwhile. The file is looked at
// (device, inode, size, modification time) without a lock; only a changed
// file is read again, under the shared lock, never in the middle of another
// program's change.
#pragma once
#include <string>

#include "door/automessage_listing.h"
#include "shell/console.h"

// The file as the listing about to be drawn reads it.
void NoteListedFile(AutoMessageStateRecord& editor);
// True when BRIVELLE.DAT now holds other lines than the editor's listing was drawn from.
// A file that is the same again, or whose change is still being written, is
// taken as unchanged for now (the next look tries again); read under `run`,
// the file given to `watch`.
bool ListedFileChanged(AutoMessageStateRecord& editor, const DoorRun& run, ChangeWatch& watch);
// What another program changed in the posts drawn: "1 new post", "2 posts
// gone", "1 new post, 1 post gone"; "" when the posts drawn are the same.
std::string ListingChangeText(const AutoMessageListing& before, const AutoMessageListing& after);
