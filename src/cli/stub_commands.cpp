/*
 * Answers the automsg commands and the door file check alike: a message on the error stream and
 * ExitStatus::Refused, whatever the arguments.
 */
#include "cli/cli_commands.h"
namespace { int NotYet(CliStreams s) { PrintMessage(s.Err, "not built yet"); return ExitStatus::Refused; } }




int AutomsgList(bool, CliStreams s) { return NotYet(s); }
int AutomsgPost(const PostRequest&, CliStreams s) { return NotYet(s); }
int AutomsgDelete(const std::string&, CliStreams s) { return NotYet(s); }
int AutomsgKill(bool, CliStreams s) { return NotYet(s); }
int CheckDoorFiles(bool, CliStreams s) { return NotYet(s); }
