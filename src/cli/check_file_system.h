// What `check` says of the file systems the door files are on: the door
// directory's, and that of a door file a link leads to another one.
#pragma once
#include <nlohmann/json.hpp>

#include "cli/cli_status.h"

// For each file system that is not a local disk (a local one needs no word):
// text, "DIR: on GlusterFS (...): ...", a line for each setting that loses
// other machines' changes with its fix, whether changes are refused, and what
// the judgement was made of; JSON, an entry {file, line: null, reason,
// file_system: {...}} after the findings. Neither is a finding: the exit
// status stays the files'.
void ReportDoorFileSystems(bool json, nlohmann::ordered_json& list, CliStreams streams);
