/*
 * Builds a change from the listing the user saw, then applies it to the lines the file holds when
 * it is saved. AddChange, DeleteChange and ReplaceChange touch no file; SaveAutoMessages runs
 * ApplyAutoMessageChange inside UpdateDoorLines. A post is found again by its text and its rank
 * among equal lines, since numbers shift as posts come and go. When it cannot be changed, the
 * callback returns false and leaves the lines alone. KillAutoMessages needs no such match, as it
 * clears whatever is there.
 */
#include "door/automessage_changes.h"

#include <algorithm>
#include <optional>

#include "doortext/numeric_value.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// Which of the equal lines of the window the one listed under `number` is.
int RankOf(const AutoMessageListing& seen, size_t number) {
    // For slots A, B, A, number 3 gives rank 2. The chosen slot counts itself, so a valid number
    // gives at least 1.
    int rank = 0;
    for (size_t k = 1; k <= number; ++k)
        if (seen.ShownSlots[k] == seen.ShownSlots[number]) ++rank;
    return rank;
}

// Where the window now holds the `rank`-th copy of `line`, or none.
std::optional<size_t> FindLine(const std::vector<std::string>& window, const std::string& line, int rank) {
    // Ranks start at 1, so the count goes up on a match before it is compared. A rank beyond the
    // copies present gives none.
    int seen = 0;
    for (size_t i = 0; i < window.size(); ++i)
        if (window[i] == line && ++seen == rank) return i;
    return std::nullopt;
}

// Applies the deletion or replacement to the window now; false when the post
// seen is gone or changed.
bool ApplyReplacement(std::vector<std::string>& window, const AutoMessageChange& change) {
    if (change.ReplacedLine.empty()) return true;
    // Searched first even for a post that failed the checks, because its line may still be in the
    // file if the pruning was not written.
    if (auto at = FindLine(window, change.ReplacedLine, change.ReplacedRank)) {
        if (change.PendingReplacement.empty())
            window.erase(window.begin() + static_cast<std::ptrdiff_t>(*at));
        else
            window[*at] = change.PendingReplacement;
        return true;
    }
    // From here on the line is not in the window. For a post that passed the checks this means
    // gone or changed; for a failed one it is what pruning leaves behind.
    if (!change.ReplacedFailed) return false;
    if (change.PendingReplacement.empty()) return true;  // pruned already
    // Place 0 puts the new line in front when no listed post came before it.
    size_t place = 0;
    if (!change.AnchorLine.empty()) {
        auto anchor = FindLine(window, change.AnchorLine, change.AnchorRank);
        if (!anchor) return false;
        place = *anchor + 1;
    }
    window.insert(window.begin() + static_cast<std::ptrdiff_t>(place), change.PendingReplacement);
    return true;
}

// Whether the kept lines still hold the post seen, though perhaps outside the window.
bool StillListed(const std::vector<std::string>& kept, const AutoMessageChange& change) {
    return std::count(kept.begin(), kept.end(), change.ReplacedLine) >= change.ReplacedRank;
}

}  // namespace

std::string PostMissingReason(const AutoMessageSaved& saved) {
    return saved.PostOutOfWindow ? "post is no longer among the nine listed; nothing was written"
                                 : "post was changed or deleted meanwhile; nothing was written";
}

AutoMessageChange AddChange(const std::string& line) {
    AutoMessageChange change;
    change.PendingNew = line;
    return change;
}

AutoMessageChange DeleteChange(const AutoMessageListing& seen, double number) {
    return ReplaceChange(seen, number, "");
}

AutoMessageChange ReplaceChange(const AutoMessageListing& seen, double number, const std::string& replacement) {
    AutoMessageChange change;
    const std::string& line = ShownSlotAt(seen, number);
    // No post under that number: the change stays empty, ApplyReplacement returns true at once and
    // a save just writes the window.
    if (line.empty()) return change;
    const int slot = static_cast<int>(RoundToWhole(number));
    change.ReplacedLine = line;
    change.ReplacedRank = RankOf(seen, static_cast<size_t>(slot));
    // Taken as failed until its number turns up in Posts, which holds just the lines that parsed.
    // With 1 and 3 listed and 2 pruned, choosing 2 finds no match and the anchor becomes post 1.
    // Posts runs in rising order, so the last lower number wins.
    change.ReplacedFailed = true;
    for (const ListedPost& listed : seen.Posts) {
        if (listed.Number == slot) change.ReplacedFailed = false;
        if (listed.Number < slot) {
            change.AnchorLine = listed.Line;
            change.AnchorRank = RankOf(seen, static_cast<size_t>(listed.Number));
        }
    }
    // A post that passed the checks is found by its own line and needs no anchor.
    if (!change.ReplacedFailed) change.AnchorLine.clear();
    change.PendingReplacement = replacement;
    return change;
}

AutoMessageApplied ApplyAutoMessageChange(const std::vector<std::string>& now, const AutoMessageChange& change,
                                          std::vector<std::string>& lines) {
    AutoMessageListing listing = ListAutoMessages(now, !now.empty(), CurrentYear());
    // Slots are numbered from 1, hence the + 1. The window takes in slots that failed the checks
    // too, as RankOf counted over them.
    std::vector<std::string> window(listing.ShownSlots.begin() + 1,
                                    listing.ShownSlots.begin() + 1 + listing.ShownCount);
    if (!ApplyReplacement(window, change)) {
        if (change.ReplacedFailed || !StillListed(listing.LastLines, change)) return AutoMessageApplied::PostMissing;
        if (!change.PendingReplacement.empty()) return AutoMessageApplied::PostOutOfWindow;
        // A deletion: the window written leaves it out.
    }
    // A tenth post pushes out the oldest listed one.
    if (!change.PendingNew.empty()) {
        if (window.size() > static_cast<size_t>(ShownLimit - 1)) window.erase(window.begin());
        window.push_back(change.PendingNew);
    }
    // Putting back a pruned post can turn nine lines into ten; the cut is made at the front, the
    // oldest end.
    if (window.size() > static_cast<size_t>(ShownLimit))
        window.erase(window.begin(), window.end() - ShownLimit);
    lines = std::move(window);
    return AutoMessageApplied::Applied;
}

AutoMessageSaved SaveAutoMessages(const AutoMessageChange& change, const DoorRun& run) {
    AutoMessageSaved saved;
    auto apply = [&](std::vector<std::string>& lines) {
        std::vector<std::string> written;
        AutoMessageApplied applied = ApplyAutoMessageChange(lines, change, written);
        // PostMissing covers both refusals and PostOutOfWindow tells them apart, so
        // PostMissingReason can test the second flag alone. Both stay false if the file fails
        // before this callback runs.
        saved.PostMissing = applied != AutoMessageApplied::Applied;
        saved.PostOutOfWindow = applied == AutoMessageApplied::PostOutOfWindow;
        if (saved.PostMissing) return false;
        lines = std::move(written);
        return true;
    };
    saved.Result = UpdateDoorLines(AutoMessageFileName, {.LineLength = LineTruncateLength, .MaxLines = ListedLineLimit, .Last = true, .Filter = CleanUsableLine}, apply, run);
    return saved;
}

DoorResult KillAutoMessages(const DoorRun& run) {
    auto empty = [](std::vector<std::string>& lines) {
        if (lines.empty()) return false;  // nothing there: nothing to write
        lines.clear();
        return true;
    };
    DoorResult result = UpdateDoorFile(AutoMessageFileName, empty, 0, 1, nullptr, run);
    // The posts are gone; an empty file that cannot be deleted still means
    // none, and the next listing tries again.
    bool has_content = false;
    // Called for its effect on the empty file: neither the flag nor the return value is read, so
    // the caller gets the result of the emptying.
    if (result.Ok) TestDoorFile(AutoMessageFileName, has_content);
    return result;
}
