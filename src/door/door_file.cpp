#include "door/door_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "door/door_journal.h"
#include "door/door_journal_settle.h"
#include "door/door_path.h"
#include "door/door_locked_file.h"
#include "door/door_rewrite.h"
#include "platform/files.h"
#include "platform/line_reader.h"

namespace {

// A writer that renames a new file over the path between our open and our lock,
// or one on another machine whose replacement left us a stale handle, sends us
// round again; so many in a row means something is wrong.
constexpr int MaximumAttempts = 100;
// The old content is kept whole up to this length, to put it back should the
// rewrite fail after its old tail was cut; of a longer file only the bytes the
// new content overwrites.
constexpr off_t OldWholeLimit = 1 << 20;

// Reads the lines through the fresh descriptor, from its start; the errno of a failure or 0.
int ReadLines(int fd, const std::string& file, const DoorLines& rule, std::vector<std::string>& lines) {
    lines.clear();
    LineReader reader;
    AttachLineReader(reader, fd, file);
    std::string line;
    std::deque<std::string> last;
    while ((rule.Last || lines.size() < rule.MaxLines) && ReadLine(reader, line, rule.LineLength)) {
        if (rule.Filter && !rule.Filter(line)) continue;
        if (!rule.Last) {
            lines.push_back(line);
            continue;
        }
        last.push_back(line);
        if (last.size() > rule.MaxLines) last.pop_front();
    }
    if (rule.Last) lines.assign(last.begin(), last.end());
    int error = reader.Error ? reader.Error : TakeFileFault(FileStep::DoorRead);
    CloseLineReader(reader);
    return error;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string data;
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    data.reserve(size);
    for (const std::string& line : lines) {
        data += line;
        data += "\r\n";
    }
    return data;
}

DoorResult WithNote(DoorResult result, const std::string& file, const std::string& note) {
    if (note.empty()) return result;
    result.Note = note;
    result.File = file;
    return result;
}

// Settles a journal left beside the file, as a change of its own; a user who
// may not write the file reads it as it is, and is told.
DoorResult SettleJournalOf(const std::string& named, const DoorRun& run) {
    DoorLines none;
    return UpdateDoorLines(named, none, [](std::vector<std::string>&) { return false; }, run);
}

// After a failed read under the lock the lock goes; true when another machine
// replaced the file, so the transaction starts again after a pause.
bool ReplacedWhileRead(LockedDoorFile& file, int error, int& stale) {
    CloseDoorFile(file);
    if (!DoorFileReplaced(error)) return false;
    PauseAfterReplaced(stale++);
    return true;
}

// What the file holds after a failed rewrite that could not put the old
// content back, and when it gets it back.
std::string NotRestoredText(const DoorPath& path, const DoorRewritten& done) {
    std::string text = std::string("the old content could not be put back after the failed ") + done.Step + "; ";
    if (done.Undo)
        return text + "the file holds part of the change until the next run puts the old content back from " +
               DoorUndoName(path.Base);
    return text + "the file may hold part of the change";
}

// So many attempts, each finding the file replaced: by renames, or (stale
// handles all through) by a network file system that keeps failing us.
DoorResult RoundsRunOut(const std::string& named, int stale) {
    return stale > MaximumAttempts / 2 ? DoorFailure(named, "open", ESTALE) : DoorFailure(named, "lock", EAGAIN);
}

}  // namespace

DoorResult ReadDoorLines(std::string_view name, const DoorLines& rule, std::vector<std::string>& lines,
                         const DoorRun& run) {
    lines.clear();
    const std::string named = DoorFilePath(name);
    std::string note;
    bool settled = false;
    int stale = 0;
    for (int attempt = 0; attempt < MaximumAttempts; ++attempt) {
        LockedDoorFile file;
        DoorResult failure;
        switch (LockDoorFile(named, false, run, file, failure)) {
            case DoorLocking::Missing: return {};
            case DoorLocking::Failed: return failure;
            case DoorLocking::Stale: PauseAfterReplaced(stale++); continue;
            case DoorLocking::Retry: continue;
            case DoorLocking::Held: break;
        }
        if (!settled && DoorJournalPresent(file)) {
            CloseDoorFile(file);
            settled = true;
            DoorResult settle = SettleJournalOf(named, run);
            if (settle.LockTimedOut) return settle;
            note = !settle.Ok ? "a change interrupted earlier could not be settled: " + DoorReasonText(settle)
                              : settle.Note;
            continue;
        }
        int error = ReadLines(file.Fresh.Get(), named, rule, lines);
        CloseDoorFile(file);
        if (DoorFileReplaced(error)) {
            PauseAfterReplaced(stale++);
            continue;
        }
        if (error) {
            lines.clear();
            return WithNote(DoorFailure(named, "read", error), named, note);
        }
        return WithNote({}, named, note);
    }
    return RoundsRunOut(named, stale);
}

DoorResult UpdateDoorLines(std::string_view name, const DoorLines& rule,
                           const std::function<bool(std::vector<std::string>& lines)>& change,
                           const DoorRun& run) {
    const std::string named = DoorFilePath(name);
    int stale = 0;
    for (int attempt = 0; attempt < MaximumAttempts; ++attempt) {
        LockedDoorFile file;
        DoorResult failure;
        switch (LockDoorFile(named, true, run, file, failure)) {
            case DoorLocking::Stale: PauseAfterReplaced(stale++); continue;
            case DoorLocking::Missing:
            case DoorLocking::Retry: continue;
            case DoorLocking::Failed: return failure;
            case DoorLocking::Held: break;
        }
        std::string note;
        if (DoorJournalPresent(file))
            if (int error = SettleDoorJournal(file, note)) return WithNote(DoorFailure(named, "write", error), named, note);
        std::vector<std::string> lines;
        if (int error = ReadLines(file.Fresh.Get(), named, rule, lines)) {
            if (ReplacedWhileRead(file, error, stale)) continue;
            return WithNote(DoorFailure(named, "read", error), named, note);
        }
        if (!change(lines)) {
            // A file this call created for its lock and nobody wrote goes again.
            struct stat named_now {};
            if (file.Created && fstat(file.Descriptor.Get(), &file.Held) == 0 && file.Held.st_size == 0 &&
                fstatat(file.Path.Directory.Get(), file.Path.Base.c_str(), &named_now, AT_SYMLINK_NOFOLLOW) == 0 &&
                SameFile(named_now, file.Held))
                unlinkat(file.Path.Directory.Get(), file.Path.Base.c_str(), 0);
            return WithNote({}, named, note);
        }
        DoorRewrite rewrite;
        rewrite.Descriptor = file.Descriptor.Get();
        rewrite.Directory = file.Path.Directory.Get();
        rewrite.Base = file.Path.Base;
        rewrite.Held = file.Held;
        rewrite.New = JoinLines(lines);
        rewrite.Hook = run.RewriteHook;
        rewrite.OldWhole = file.Held.st_size <= OldWholeLimit;
        off_t old_read = rewrite.OldWhole ? file.Held.st_size
                                          : std::min<off_t>(file.Held.st_size, static_cast<off_t>(rewrite.New.size()));
        if (int error = ReadFileStart(file.Fresh.Get(), static_cast<std::uint64_t>(old_read), rewrite.Old)) {
            if (ReplacedWhileRead(file, error, stale)) continue;
            return WithNote(DoorFailure(named, "read", error), named, note);
        }
        if (rewrite.OldWhole && rewrite.Old == rewrite.New) return WithNote({}, named, note);  // the file holds it already
        DoorRewritten done = RewriteDoorFile(rewrite);
        CloseDoorFile(file);  // releases the lock, after the new content is on disk
        if (done.Error == 0) return WithNote({}, named, note);
        DoorResult result = DoorFailure(named, done.Step == std::string("read") ? "read" : "write", done.Error);
        if (!done.Restored) note = NotRestoredText(file.Path, done);
        return WithNote(result, named, note);
    }
    return RoundsRunOut(named, stale);
}

DoorResult ReadDoorFile(std::string_view name, std::vector<std::string>& lines, size_t line_length, size_t max_lines,
                        const DoorRun& run) {
    return ReadDoorLines(name, {.LineLength = line_length, .MaxLines = max_lines, .Last = false, .Filter = nullptr}, lines, run);
}

DoorResult UpdateDoorFile(std::string_view name, const std::function<bool(std::vector<std::string>& lines)>& change,
                          size_t line_length, size_t max_lines, const DoorRun& run) {
    return UpdateDoorLines(name, {.LineLength = line_length, .MaxLines = max_lines, .Last = false, .Filter = nullptr}, change, run);
}

DoorResult ReadDoorFile(std::string_view name, std::vector<std::string>& lines, size_t line_length, size_t max_lines,
                        const DoorLineFilter& filter, const DoorRun& run) {
    return ReadDoorLines(name, {.LineLength = line_length, .MaxLines = max_lines, .Last = false, .Filter = filter}, lines, run);
}

DoorResult UpdateDoorFile(std::string_view name, const std::function<bool(std::vector<std::string>& lines)>& change,
                          size_t line_length, size_t max_lines, const DoorLineFilter& filter, const DoorRun& run) {
    return UpdateDoorLines(name, {.LineLength = line_length, .MaxLines = max_lines, .Last = false, .Filter = filter}, change, run);
}

std::vector<KeptDoorJournal> KeptDoorJournals(std::string_view name) {
    DoorPath path;
    if (!OpenDoorPath(DoorFilePath(name), path)) return {};
    return FindKeptDoorJournals(path.Directory.Get(), path.Base, DirectoryOf(path.Target));
}
