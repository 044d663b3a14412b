// The door-file core as the commands use it: a failure becomes a message on
// standard error and an exit status.
#pragma once
#include <functional>
#include <string>

#include "cli/cli_status.h"
#include "door/door_file.h"
#include "door/door_result.h"
#include "door/settings_table.h"

// A door file's path as the user knows it: "nodes/3/BRIVELLE.CFG" with -d nodes/3.
std::string ShownPath(const CliStreams& streams, const std::string& file);

// A directory as the user knows it: -d as given, the current one by its path.
std::string ShownDirectory(const CliStreams& streams, const std::string& directory);

// What a command does with a door file, for the look at the door directory.
enum class DoorFileUse {
    Read,    // a missing file is read as empty
    Change,  // a missing file is left so (delete, kill)
    Make,    // a missing file is made (set, unset, post)
};
// Before a command reads or changes the door file `name`: 0 when the file is
// there or the directory it would be in holds a door file (or, to make it,
// `create` was given); else 74 with a message that names the directory and
// the way out.
int RequireDoorDirectory(const char* name, DoorFileUse use, bool create, CliStreams streams);

// The run's door settings, telling a lock wait on standard error while it lasts.
DoorRun DoorRunOf(CliStreams streams);

// "nodes/3/BRIVELLE.CFG: cannot write: Permission denied" on standard error;
// 75 for a lock that stayed held, else 74.
int ReportDoorFailure(const DoorResult& result, CliStreams streams);
// The same for any outcome: a success says its note (a journal kept aside) on
// standard error and gives ExitStatus::Done.
int ReportDoorOutcome(const DoorResult& result, CliStreams streams);

// BRIVELLE.CFG as the door reads it and uses it: every setting without a line
// at its default, a colour out of range at its default, a delay below 3 as 3.
// 0, or the exit status of a failure (already reported).
int LoadSettings(DoorSettingsRecord& settings, CliStreams streams);
// A locked change of the settings on disk now; everything `change` leaves alone stays.
// A missing file is made only where a door file is or with `create`.
int SaveSettingsChange(const std::function<void(DoorSettingsRecord& on_disk)>& change, bool create, CliStreams streams);

// A setting's value as the file writes it (a number in the form that reads back).
std::string FileValueText(const SettingRule& rule, const DoorSettingsRecord& settings);
