// bvconfig automsg watch: the posts listed now, then each post as it appears in
// BRIVELLE.DAT, one line each, until the watcher is ended. It only reads: the
// shared lock for the moment of a read and never between looks, no pruning, no
// delete of an empty file. The file is looked at by its stamp once an interval
// and whenever a change in the directory wakes the wait; a file renamed over
// the path, deleted or made anew is read as what the path names then.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "cli/automsg_posts.h"
#include "cli/cli_commands.h"
#include "cli/cli_door.h"
#include "cli/cli_output.h"
#include "door/automessage_listing.h"
#include "door/door_file.h"
#include "door/door_file_stamp.h"
#include "platform/change_watch.h"
#include "platform/clock.h"
#include "platform/command_wait.h"
#include "platform/file_errors.h"

namespace {

// A file of more lines is watched by its newest ones.
constexpr size_t WatchedLines = 10000;

// The usable lines of the file, as the listing reads them (cut and cleaned).
struct WatchedFile {
    std::vector<std::string> Lines;
    bool AnyLine = false;
};

DoorResult ReadWatchedFile(WatchedFile& file, const DoorRun& run) {
    file = WatchedFile{};
    DoorLines rule;
    rule.LineLength = LineTruncateLength;
    rule.MaxLines = WatchedLines;
    rule.Last = true;
    rule.Filter = [&file](std::string& line) {
        file.AnyLine = true;
        return CleanUsableLine(line);
    };
    // No notice: a moment's wait says nothing; a watcher has nobody to tell.
    return ReadDoorLines(AutoMessageFileName, rule, file.Lines, run);
}

// The number each line has in the listing now, in file order (equal lines take theirs in turn).
std::multimap<std::string, int> ListedNumbers(const AutoMessageListing& listing) {
    std::multimap<std::string, int> numbers;
    for (const ListedPost& post : listing.Posts) numbers.emplace(post.Line, post.Number);
    return numbers;
}

void AddPost(std::string& out, bool json, int number, const AutoMessage& post, const char* event) {
    if (!json) {
        out += PostOutputLine(number, post);
        return;
    }
    nlohmann::ordered_json object = PostOutputObject(number, post);
    object["event"] = event;
    out += object.dump() + "\n";
}

std::string ListedPosts(const WatchedFile& file, bool json) {
    std::string out;
    for (const ListedPost& listed : ListAutoMessages(file.Lines, file.AnyLine, CurrentYear()).Posts)
        AddPost(out, json, listed.Number, listed.Post, "listed");
    return out;
}

// The valid posts of `now` that `before` did not hold, in file order; lines
// are told apart by their text, equal lines counted one each.
std::string NewPosts(const WatchedFile& before, const WatchedFile& now, bool json) {
    std::map<std::string, long> seen;
    for (const std::string& line : before.Lines) ++seen[line];
    const int year = CurrentYear();
    std::multimap<std::string, int> numbers = ListedNumbers(ListAutoMessages(now.Lines, now.AnyLine, year));
    std::string out;
    for (const std::string& line : now.Lines) {
        int number = 0;
        if (auto found = numbers.find(line); found != numbers.end()) {
            number = found->second;
            numbers.erase(found);
        }
        if (long& count = seen[line]; count > 0) {
            --count;
            continue;
        }
        AutoMessage post;
        if (ParseAutoMessage(line, post, year)) AddPost(out, json, number, post, "new");
    }
    return out;
}

// The errno of a door directory that is gone (deleted under us), else 0.
int DirectoryLost() {
    struct stat here {};
    if (stat(".", &here) != 0) return errno;
    return here.st_nlink == 0 ? ENOENT : 0;
}

std::string DirectoryName(const CliStreams& streams) {
    return streams.Directory.empty() ? "the current directory" : streams.Directory;
}

// -1 while the output takes it all, else the exit status.
int Emit(const std::string& out, int output, CliStreams streams) {
    if (out.empty()) return -1;
    int error = 0;
    switch (WriteWholeOutput(output, out, error)) {
        case OutputWritten::All: return -1;
        case OutputWritten::ReaderGone: return ExitStatus::Done;
        case OutputWritten::Failed: break;
    }
    PrintMessage(streams.Err, "cannot write the output: " + FileErrorText(error));
    return ExitStatus::FileError;
}

}  // namespace

int AutomsgWatch(const WatchRequest& request, CliStreams streams) {
    if (int status = RequireDoorDirectory(AutoMessageFileName, DoorFileUse::Read, false, streams)) return status;
    if (request.Once) {
        // As list's output: the whole of it, or a failure, when the command ends.
        WatchedFile file;
        if (DoorResult read = ReadWatchedFile(file, streams.Door); !read.Ok) return ReportDoorFailure(read, streams);
        streams.Out << ListedPosts(file, request.Json);
        return ExitStatus::Done;
    }
    CommandEndSignals ends;
    ChangeWatch watch;
    StartChangeWatch(watch);  // without one, the looks once an interval do
    DoorFileStamp stamp = StampDoorFile(AutoMessageFileName);
    WatchChangesOf(watch, stamp.Path);
    WatchedFile file;
    DoorResult read = ReadWatchedFile(file, streams.Door);
    if (!read.Ok) return ReportDoorFailure(read, streams);
    if (int status = Emit(ListedPosts(file, request.Json), request.Output, streams); status >= 0) return status;
    for (;;) {
        CommandWake wake = AwaitCommandEvent(ends, watch, request.Interval, request.Output);
        if (wake == CommandWake::Ended || wake == CommandWake::OutputClosed) return ExitStatus::Done;
        if (int error = DirectoryLost()) {
            PrintMessage(streams.Err, DirectoryName(streams) + (error == ENOENT ? ": the door directory was removed"
                                                                               : ": cannot look at the door directory: " +
                                                                                     FileErrorText(error)) +
                                          "; nothing is left to watch");
            return ExitStatus::FileError;
        }
        DoorFileStamp now = StampDoorFile(AutoMessageFileName);
        WatchChangesOf(watch, now.Path);
        // A change still being written is read once it is done.
        if (now == stamp || DoorFileBeingChanged(AutoMessageFileName)) continue;
        WatchedFile next;
        read = ReadWatchedFile(next, streams.Door);
        if (read.LockTimedOut) continue;  // held for long by another program: tried again at the next look
        if (!read.Ok) return ReportDoorFailure(read, streams);
        std::string out = NewPosts(file, next, request.Json);
        file = std::move(next);
        stamp = now;
        if (int status = Emit(out, request.Output, streams); status >= 0) return status;
    }
}
