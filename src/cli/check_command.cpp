// bvconfig check: both door files read as the program reads them, and every
// line it would ignore, cut, clamp or prune reported as FILE:LINE: reason.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "cli/check_file_system.h"
#include "cli/cli_commands.h"
#include "cli/cli_door.h"
#include "cli/cli_text.h"
#include "door/automessage_listing.h"
#include "door/config_file.h"
#include "door/door_file_search.h"
#include "platform/file_errors.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// Line counts from 1. A finding about a whole file, such as a kept journal, leaves it 0 and is
// printed without a line number.
struct Finding {
    std::string File;
    int Line = 0;
    std::string Reason;
};

// Where the check of a file stopped: said after its findings, whatever
// --max-findings leaves out.
struct CheckStop {
    std::string File;
    size_t After = 0;  // lines checked; 0 when the whole file was
};

// More lines than any door file should hold; a check looks no further, and says so.
constexpr size_t CheckedLines = 100000;

int CheckConfigFile(std::vector<Finding>& findings, CliStreams streams) {
    // One read for the lines the door reads and for those a change by
    // `config set` would cut or drop; past the door's lines only their length counts.
    std::vector<std::string> lines;
    std::vector<int> long_lines;
    int number = 0;
    DoorLineFilter filter = [&](std::string& line) {
        ++number;
        if (line.size() > ConfigLineLengthLimit) {
            long_lines.push_back(number);
            line.resize(ConfigLineLengthLimit);
        }
        if (static_cast<size_t>(number) > ConfigFileLineLimit + 1) line = std::string();
        return true;
    };
    DoorResult read =
        ReadDoorFile(ConfigFileName, lines, ConfigLineLengthLimit + 1, ConfigUpdateLineLimit + 1, filter, DoorRunOf(streams));
    if (int status = ReportDoorOutcome(read, streams)) return status;
    const size_t all_lines = lines.size();
    lines.resize(std::min(all_lines, ConfigFileLineLimit + 1));
    DoorSettingsRecord settings = DefaultSettings();
    std::vector<ConfigLineNote> notes;
    ApplyConfigLines(lines, settings, &notes);
    const std::string file = ShownPath(streams, DoorFilePath(ConfigFileName));
    const std::string keep = std::to_string(ConfigLineLengthLimit);
    for (int line : long_lines)
        notes.push_back({line, "longer than " + keep + " bytes: 'config set' cuts it to " + keep});
    if (all_lines > ConfigUpdateLineLimit)
        notes.push_back({static_cast<int>(ConfigUpdateLineLimit + 1),
                         "dropped with every line after it by 'config set', which keeps the first " +
                             std::to_string(ConfigUpdateLineLimit) + " lines"});
    std::stable_sort(notes.begin(), notes.end(), [](const ConfigLineNote& a, const ConfigLineNote& b) { return a.Line < b.Line; });
    for (const ConfigLineNote& note : notes) findings.push_back({file, note.Line, note.Reason});
    return ExitStatus::Done;
}

int CheckAutoMessageFile(std::vector<Finding>& findings, CheckStop& stop, CliStreams streams) {
    std::vector<std::string> lines;
    DoorResult read = ReadDoorFile(AutoMessageFileName, lines, LineTruncateLength + 1, CheckedLines + 1, DoorRunOf(streams));
    if (int status = ReportDoorOutcome(read, streams)) return status;
    const std::string file = ShownPath(streams, DoorFilePath(AutoMessageFileName));
    const bool stopped = lines.size() > CheckedLines;
    if (stopped) lines.resize(CheckedLines);
    for (const AutoMessageLineNote& note : AutoMessageLineNotes(lines, CurrentYear()))
        findings.push_back({file, static_cast<int>(note.Index + 1), note.Reason});
    if (stopped) stop = {file, CheckedLines};
    return ExitStatus::Done;
}

// Counts line ends: "a\nb\n" gives 2, and text after the last line end adds nothing.
size_t LineCount(const std::string& content) {
    return static_cast<size_t>(std::count(content.begin(), content.end(), '\n'));
}

// A journal kept aside is a change that was never made: the sysop decides.
void CheckKeptJournals(const char* name, std::vector<Finding>& findings, CliStreams streams) {
    for (const KeptDoorJournal& kept : KeptDoorJournals(name)) {
        std::string reason =
            kept.Undo ? std::string("the undo record of a change of ") + name + " that failed and whose old content " +
                            "could not be put back, as the file changed since"
                      : std::string("the journal of a change of ") + name + " that a program died making and " +
                            "that could not be finished, as the file changed since";
        if (kept.Readable)
            reason += ": it holds " + std::to_string(LineCount(kept.Journal.New)) +
                      (LineCount(kept.Journal.New) == 1 ? " line (" : " lines (") +
                      std::to_string(kept.Journal.New.size()) + " bytes) that were to replace the file's " +
                      std::to_string(kept.Journal.OldLength) + " bytes";
        else
            reason += "; it cannot be read here";
        findings.push_back({ShownPath(streams, kept.Path), 0, reason});
    }
}

std::string StopText(const CheckStop& stop) {
    return "not checked, with every line after it: check stops after " + std::to_string(stop.After) + " lines";
}

// A directory where neither file is and no door file is either: a typo, or a
// mount that has dropped.
void CheckDoorDirectory(std::vector<Finding>& findings, CliStreams streams) {
    std::vector<std::string> said;
    for (const char* name : {ConfigFileName, AutoMessageFileName}) {
        const DoorFileSearch search = FindDoorFile(name);
        if (search.Found) continue;
        const std::string directory = ShownDirectory(streams, search.Directory);
        if (std::find(said.begin(), said.end(), directory) != said.end()) continue;
        said.push_back(directory);
        findings.push_back({directory, 0,
                            search.Error ? "cannot read the door directory: " + FileErrorText(search.Error)
                                       : "no door files in " + directory});
    }
}

std::string MoreText(size_t more) {
    return std::to_string(more) + (more == 1 ? " more finding" : " more findings") +
           " not shown (--max-findings 0 shows them all)";
}

}  // namespace

int CheckDoorFiles(bool json, size_t most_findings, CliStreams streams) {
    std::vector<Finding> findings;
    CheckStop stop;
    CheckDoorDirectory(findings, streams);
    if (int status = CheckConfigFile(findings, streams)) return status;
    if (int status = CheckAutoMessageFile(findings, stop, streams)) return status;
    CheckKeptJournals(ConfigFileName, findings, streams);
    CheckKeptJournals(AutoMessageFileName, findings, streams);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The findings of each file stand together; a file's findings past the most
    // shown are counted in one line after them.
    for (size_t at = 0; at < findings.size();) {
        const std::string& file = findings[at].File;
        size_t end = at;
        while (end < findings.size() && findings[end].File == file) ++end;
        const size_t shown = most_findings == 0 ? end - at : std::min(end - at, most_findings);
        for (size_t i = at; i < at + shown; ++i) {
            const Finding& f = findings[i];
            // Line 0: a finding of the whole file.
            if (json)
                list.push_back({{"file", OutputText(f.File)},
                                {"line", f.Line > 0 ? nlohmann::ordered_json(f.Line) : nlohmann::ordered_json(nullptr)},
                                {"reason", OutputText(f.Reason)}});
            else if (f.Line > 0)
                streams.Out << OutputText(f.File) << ":" << f.Line << ": " << OutputText(f.Reason) << "\n";
            else
                streams.Out << OutputText(f.File) << ": " << OutputText(f.Reason) << "\n";
        }
        if (const size_t more = end - at - shown; more > 0) {
            if (json)
                list.push_back({{"file", OutputText(file)}, {"line", nullptr}, {"reason", MoreText(more)}, {"more", more}});
            else
                streams.Out << OutputText(file) << ": " << MoreText(more) << "\n";
        }
        at = end;
    }
    if (stop.After > 0) {
        const int line = static_cast<int>(stop.After + 1);
        if (json)
            list.push_back({{"file", OutputText(stop.File)}, {"line", line}, {"reason", StopText(stop)},
                            {"stopped_after", stop.After}});
        else
            streams.Out << OutputText(stop.File) << ":" << line << ": " << StopText(stop) << "\n";
    }
    ReportDoorFileSystems(json, list, streams);
    if (json) streams.Out << list.dump(2) << "\n";
    // A file too long to check through needs a look as much as a finding does.
    return findings.empty() && stop.After == 0 ? ExitStatus::Done : ExitStatus::Refused;
}
