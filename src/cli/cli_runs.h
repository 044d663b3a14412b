// What each row of the command table runs: the commands' requests made of the
// input, and the checks of the values the parser takes as text.
#pragma once
#include <string>

#include "cli/cli_status.h"

int RunConfigList(const CliInput& input, CliStreams streams);
int RunConfigGet(const CliInput& input, CliStreams streams);
int RunConfigSet(const CliInput& input, CliStreams streams);
int RunConfigUnset(const CliInput& input, CliStreams streams);
int RunAutomsgList(const CliInput& input, CliStreams streams);
int RunAutomsgPost(const CliInput& input, CliStreams streams);
int RunAutomsgDelete(const CliInput& input, CliStreams streams);
int RunAutomsgKill(const CliInput& input, CliStreams streams);
int RunAutomsgWatch(const CliInput& input, CliStreams streams);
int RunCheck(const CliInput& input, CliStreams streams);

// --interval: seconds from a tenth to an hour.
std::string ReadWatchInterval(CliInput& input);
// N of automsg delete: 1 to 9.
std::string ReadPostNumber(CliInput& input);
// --max-findings: a count, 0 for all.
std::string ReadMostFindings(CliInput& input);
