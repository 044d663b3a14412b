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

// A lock wait, told on standard error while it lasts.
LockWaitNotice WaitNotice(CliStreams streams);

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
int SaveSettingsChange(const std::function<void(DoorSettingsRecord& on_disk)>& change, CliStreams streams);

// A setting's value as the file writes it (a number in the form that reads back).
std::string FileValueText(const SettingRule& rule, const DoorSettingsRecord& settings);
