// The door directory a run works in, entered the way a door file is reached:
// every hop of its path walked under the link rule, and the directory the walk
// ends in made the current one through its descriptor, so the directory
// checked is the one used.
#pragma once
#include <string>

#include "door/door_result.h"

// Enters `directory` (the -d of the commands and the console). Without one the
// current directory stays, but the way the shell came to it ($PWD, where it
// names that directory) is held to the same rule. Ok, or the failure: "open"
// with the errno, or "follow" for a link of another user.
DoorResult EnterDoorDirectory(const std::string& directory);
