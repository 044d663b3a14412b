#include "door/automessage_listing.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/numeric_value.h"
#include "platform/text_cleaning.h"

namespace {

// The last 17 usable lines are kept, each cut and cleaned: nodes append
// their posts at the end, so the newest are there, however long the file.
DoorLines KeptLines(bool& any_line) {
    return {LineCut, KeptLimit, true, [&any_line](std::string& line) {
                any_line = true;
                return KeepAutoMessageLine(line);
            }};
}

}  // namespace

bool KeepAutoMessageLine(std::string& line) {
    CleanText(line);
    return !line.empty() && line.find('~') != std::string::npos;
}

AutoMessageListing ListAutoMessages(const std::vector<std::string>& kept_lines, bool has_posts, int current_year) {
    AutoMessageListing listing;
    listing.HasPosts = has_posts;
    // The last 17, as the reader keeps them, whoever read more.
    size_t kept = std::min(kept_lines.size(), static_cast<size_t>(KeptLimit));
    listing.KeptLines.assign(kept_lines.end() - static_cast<std::ptrdiff_t>(kept), kept_lines.end());
    for (size_t i = kept > ShownLimit ? kept - ShownLimit : 0; i < kept; ++i) {
        const std::string& line = listing.KeptLines[i];
        // The number is used up before the check, so a failed post leaves a gap.
        int number = ++listing.ShownCount;
        listing.ShownSlots[static_cast<size_t>(number)] = line;
        AutoMessage post;
        if (ParseAutoMessage(line, post, current_year))
            listing.Posts.push_back({number, post, line});
        else
            listing.Pruned.push_back(i);
    }
    return listing;
}

DoorResult ReadAutoMessages(AutoMessageListing& listing, const LockWaitNotice& notice) {
    std::vector<std::string> lines;
    bool any_line = false;
    DoorResult result = ReadDoorLines(AutoMessageFileName, KeptLines(any_line), lines, notice);
    listing = ListAutoMessages(result.Ok ? lines : std::vector<std::string>{}, result.Ok && any_line, CurrentYear());
    return result;
}

DoorResult PruneAutoMessages(const LockWaitNotice& notice, bool* pruned) {
    if (pruned) *pruned = false;
    bool any_line = false;
    bool wrote = false;
    const int year = CurrentYear();
    auto change = [&](std::vector<std::string>& lines) {
        AutoMessageListing now = ListAutoMessages(lines, any_line, year);
        if (now.Pruned.empty()) return false;
        // The window's failing lines go, and only those; the door rewrites the
        // file from its kept lines.
        std::vector<bool> failed(now.KeptLines.size(), false);
        for (size_t i : now.Pruned) failed[i] = true;
        lines.clear();
        for (size_t i = 0; i < now.KeptLines.size(); ++i)
            if (!failed[i]) lines.push_back(now.KeptLines[i]);
        wrote = true;
        return true;
    };
    DoorResult result = UpdateDoorLines(AutoMessageFileName, KeptLines(any_line), change, notice);
    if (pruned) *pruned = result.Ok && wrote;
    return result;
}

const std::string& ShownSlotAt(const AutoMessageListing& listing, double number) {
    static const std::string none;
    long long index = RoundToWhole(number);
    if (index < 1 || index > ShownLimit) return none;
    return listing.ShownSlots[static_cast<size_t>(index)];
}
