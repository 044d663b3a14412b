// The commands of the command line, each over the door-file core; every one
// returns its exit status (cli_status.h).
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "cli/cli_status.h"

int ConfigList(bool json, CliStreams streams);
int ConfigGet(const std::string& key, bool stored, CliStreams streams);
// `create`: a missing BRIVELLE.CFG is made even where no door file is yet.
int ConfigSet(const std::string& key, const std::string& value, bool create, CliStreams streams);
int ConfigUnset(const std::string& key, bool create, CliStreams streams);

struct PostRequest {
    std::optional<std::string> Name;  // UTF-8 as typed
    std::optional<std::string> Date;  // MM-DD-YYYY
    std::string Text;
    bool Create = false;  // a missing BRIVELLE.DAT is made even where no door file is yet
};
int AutomsgList(bool json, CliStreams streams);
int AutomsgPost(const PostRequest& post, CliStreams streams);
struct DeleteRequest {
    std::string Number;                 // as listed, 1-9
    std::optional<std::string> Text;    // UTF-8: the post must hold exactly this text
    std::optional<std::string> Poster;  // ... and this poster
};
int AutomsgDelete(const DeleteRequest& request, CliStreams streams);
int AutomsgKill(bool confirmed, CliStreams streams);
struct WatchRequest {
    bool Json = false;
    bool Once = false;     // the posts listed now, one line each as the watch prints them, then the end
    double Interval = 1;   // seconds between two looks at the file
    int Output = 1;        // the descriptor the posts are written to as they come
};
// Runs until SIGINT, SIGTERM or the output's reader ends it (exit status 0),
// or the door directory is gone (74).
int AutomsgWatch(const WatchRequest& request, CliStreams streams);

// At most `most_findings` findings of each file are printed (0: all), then a count of the rest.
int CheckDoorFiles(bool json, size_t most_findings, CliStreams streams);
