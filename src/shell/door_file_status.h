// The status row while a door file is waited for and when a change of one
// cannot be made: the screen stays, the row names the file and the reason.
#pragma once
#include <string>
#include <string_view>

#include "door/door_file.h"
#include "door/door_result.h"
#include "shell/console.h"

// The existence test for a screen: true when the file holds something (an
// empty one is deleted); a file that cannot be read ends the program with its
// report.
bool DoorFileHasContent(std::string_view name);

// "Cannot write BRIVELLE.CFG: No space left on device"; a change refused on a
// shared mount names the way out: "Cannot write BRIVELLE.DAT: sshfs locks are
// local (--only-this-machine)".
std::string DoorFailureText(const DoorResult& result);

// Ends the program with the report of a door file that cannot be read at all:
// "bvconfig: cannot read BRIVELLE.CFG: Permission denied".
[[noreturn]] void EndWithDoorFailure(const DoorResult& result);

// What a success has to say of its file: "BRIVELLE.DAT: a change interrupted
// earlier could not be finished, ...".
std::string DoorNoteText(const DoorResult& result);
// Shows it on the status row; false when there is nothing to say.
bool ShowDoorNote(Console& console, const DoorResult& result);

// How many characters of a status text the row has room for.
int DoorStatusRoom(const Console& console);
// On the status row, cut to DoorStatusRoom; the cursor and colours of the drawing stay.
void ShowDoorStatus(Console& console, const std::string& text, int colour);
// Blanks the status row if a door status stands there.
void ClearDoorStatus(Console& console);
// A notice that shows DoorWaitText and sets `waited`.
LockWaitNotice DoorWaitNotice(Console& console, bool& waited);

inline constexpr int DoorFailureColour = 12;
inline constexpr int DoorWaitColour = 14;
