// Changes of door files on a file system that loses other machines' changes:
// one whose locks stay with each client (sshfs, NFS with nolock), where a node
// on another machine never sees our lock and both rewrite the file at once,
// and a GlusterFS client whose caches give old content after the lock. Such a
// change is refused unless the sysop has said that only this machine writes
// the door's files.
#pragma once
#include <string>

#include "door/door_result.h"
#include "door/door_run.h"

// The option that says so, named by the refusal.
extern const char* const OnlyThisMachineOption;

// False, with `refused` filled, when a change of `target` (links followed) may
// not be made; `named` is the file as the sysop knows it.
bool MayChangeHere(const DoorRun& run, const std::string& named, const std::string& target, DoorResult& refused);
