// The commands of the command line, each over the door-file core; every one
// returns its exit status (cli_status.h).
#pragma once
#include <optional>
#include <string>

#include "cli/cli_status.h"

int ConfigList(bool json, CliStreams streams);
int ConfigGet(const std::string& key, CliStreams streams);
int ConfigSet(const std::string& key, const std::string& value, CliStreams streams);
int ConfigUnset(const std::string& key, CliStreams streams);

struct PostRequest {
    std::optional<std::string> Name;  // UTF-8 as typed
    std::optional<std::string> Date;  // MM-DD-YYYY
    std::string Text;
};
int AutomsgList(bool json, CliStreams streams);
int AutomsgPost(const PostRequest& post, CliStreams streams);
int AutomsgDelete(const std::string& number, CliStreams streams);
int AutomsgKill(bool confirmed, CliStreams streams);

int CheckDoorFiles(bool json, CliStreams streams);
