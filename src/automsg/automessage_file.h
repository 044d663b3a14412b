// The editor's side of BRIVELLE.DAT: the last listing, rebuilt from the file at
// every listing, and the load and save that the screens call. The door core
// does the reading and the locked changes; this side decides what the sysop
// sees: the posts, a status line while a lock is waited for, and the reason
// when a change could not be written.
#pragma once
#include <functional>
#include <string>

#include "door/automessage_changes.h"
#include "door/automessage_listing.h"
#include "door/automessage_post.h"
#include "shell/console.h"

using PostDrawing = std::function<void(const AutoMessage& post, int number)>;

// Reads the file into the console's AutoMessages.List, hands each valid post of
// the window to `draw` in file order, then prunes the window's failing posts
// from the file.
// False when there are no posts at all (no file, or an empty one, which is
// deleted). A file that cannot be read ends the program with its report; one
// locked past the wait lists nothing and says so; a pruning that cannot be
// written only says so on the status line. After a change that could not be
// written, the listing in memory is drawn again instead, as the sysop saw it.
bool LoadAutoMessages(Console& console, const PostDrawing& draw);

// Applies the change to the file as it is now. False when nothing was written:
// the status line then says why (the post seen was changed or deleted meanwhile,
// or is no longer among the nine listed, or the file's reason), and the editor goes on with its listing.
bool SaveAutoMessages(Console& console, const AutoMessageChange& change);

// SaveAutoMessages that keeps `typed` when the file refuses the change, and
// forgets any pending post once one is saved.
bool SaveTypedPost(Console& console, const AutoMessageChange& change, const TypedPost& typed);
// The post pending for an Add ("") or for the Edit of the post listed as `line`; null when none.
const TypedPost* PendingTypedPost(const Console& console, const std::string& edited_line);

// Mass kill of every post, the status line saying why when it cannot be done.
bool KillAllAutoMessages(Console& console);

// Blanks the status row if a door file's text stands there.
void ClearFileStatus(Console& console);
// A text of the editor's own on the status row, standing until the next command.
void ShowFileStatus(Console& console, const std::string& text, int colour);
