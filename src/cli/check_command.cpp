// bvconfig check: both door files read as the program reads them, and every
// line it would ignore, cut, clamp or prune reported as FILE:LINE: reason.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "cli/cli_commands.h"
#include "cli/cli_door.h"
#include "cli/cli_text.h"
#include "door/automessage_listing.h"
#include "door/config_file.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

struct Finding {
    std::string File;
    int Line = 0;
    std::string Reason;
};

// More lines than any door file should hold; a check looks no further.
constexpr size_t CheckedLines = 100000;

int CheckConfigFile(std::vector<Finding>& findings, CliStreams streams) {
    DoorSettingsRecord settings = DefaultSettings();
    std::vector<ConfigLineNote> notes;
    DoorResult read = ReadDoorSettingsFile(settings, WaitNotice(streams), &notes);
    if (!read.Ok) return ReportDoorFailure(read, streams);
    std::string file = DoorFilePath(ConfigFileName);
    for (const ConfigLineNote& note : notes) findings.push_back({file, note.Line, note.Reason});
    return ExitStatus::Done;
}

int CheckAutoMessageFile(std::vector<Finding>& findings, CliStreams streams) {
    const size_t first = findings.size();
    std::vector<std::string> lines;
    DoorResult read = ReadDoorFile(AutoMessageFileName, lines, LineCut + 1, CheckedLines, WaitNotice(streams));
    if (!read.Ok) return ReportDoorFailure(read, streams);
    const std::string file = DoorFilePath(AutoMessageFileName);
    auto note = [&](size_t index, const std::string& reason) {
        findings.push_back({file, static_cast<int>(index + 1), reason});
    };
    std::vector<size_t> kept;  // line indexes of the usable lines the door reads
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (kept.size() == KeptLimit) {
            note(i, "ignored with every line after it: only the first " + std::to_string(KeptLimit) +
                        " usable lines are read, and a change drops them");
            break;
        }
        if (line.size() > LineCut) note(i, "cut to " + std::to_string(LineCut) + " characters");
        if (!KeepAutoMessageLine(line)) {
            note(i, "ignored: empty, or no \"~\"");
            continue;
        }
        kept.push_back(i);
        lines[i] = line;
    }
    const int year = CurrentYear();
    const size_t window = kept.size() > ShownLimit ? kept.size() - ShownLimit : 0;
    for (size_t k = 0; k < kept.size(); ++k) {
        const std::string& line = lines[kept[k]];
        if (k < window) {
            note(kept[k], "not listed: only the last " + std::to_string(ShownLimit) +
                              " posts are, and a change drops the rest");
            continue;
        }
        AutoMessage post;
        std::string fault;
        if (!ParseAutoMessage(line, post, year, &fault)) {
            note(kept[k], "pruned by the listing: " + fault);
            continue;
        }
        size_t text_start = line.find('~', line.find('~') + 1) + 1;
        if (line.size() - text_start > TextCut)
            note(kept[k], "text listed cut to " + std::to_string(TextCut) + " characters");
        if (post.Poster.size() > PosterShown)
            note(kept[k], "poster listed cut to " + std::to_string(PosterShown) + " characters");
    }
    std::stable_sort(findings.begin() + static_cast<std::ptrdiff_t>(first), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.Line < b.Line; });
    return ExitStatus::Done;
}

}  // namespace

int CheckDoorFiles(bool json, CliStreams streams) {
    std::vector<Finding> findings;
    if (int status = CheckConfigFile(findings, streams)) return status;
    if (int status = CheckAutoMessageFile(findings, streams)) return status;
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Finding& f : findings)
            list.push_back({{"file", OutputText(f.File)}, {"line", f.Line}, {"reason", OutputText(f.Reason)}});
        streams.Out << list.dump(2) << "\n";
    } else {
        for (const Finding& f : findings) streams.Out << OutputText(f.File) << ":" << f.Line << ": " << OutputText(f.Reason) << "\n";
    }
    return findings.empty() ? ExitStatus::Done : ExitStatus::Refused;
}
