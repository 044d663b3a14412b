/*
 * Turns stored lines into numbered posts and deals with those that fail the checks.
 * ReadAutoMessages and PruneAutoMessages both take their lines through ListingLineRules and pass
 * them to ListAutoMessages, which numbers the newest and divides them into Posts and Pruned.
 * PruneAutoMessages then rewrites the file without the failing ones. AutoMessageLineNotes goes
 * through the same steps on lines in memory and records what becomes of them.
 */
#include "door/automessage_listing.h"

#include <algorithm>

#include "doortext/numeric_value.h"
#include "doortext/text_cleaning.h"
#include "platform/clock.h"

namespace {

// The last 17 usable lines, each cut and cleaned: nodes append their posts
// at the end, so the newest are there, however long the file.
DoorLines ListingLineRules(bool& any_line) {
    return {.LineLength = LineTruncateLength,
            .MaxLines = ListedLineLimit,
            .Last = true,
            .Filter = [&any_line](std::string& line) {
                // Set before the check, so a file with nothing but unusable lines still counts as
                // having some. The filter keeps a reference to the caller's flag, which must
                // outlive these rules.
                any_line = true;
                return CleanUsableLine(line);
            }};
}

}  // namespace

bool CleanUsableLine(std::string& line) {
    CleanText(line);
    // The test is made on the cleaned text, which is also what the caller is left with.
    return !line.empty() && line.find('~') != std::string::npos;
}

AutoMessageListing ListAutoMessages(const std::vector<std::string>& last_lines, bool has_posts, int current_year) {
    AutoMessageListing listing;
    listing.HasPosts = has_posts;
    // The last 17, as the reader keeps them, whoever read more.
    size_t listed = std::min(last_lines.size(), static_cast<size_t>(ListedLineLimit));
    listing.LastLines.assign(last_lines.end() - static_cast<std::ptrdiff_t>(listed), last_lines.end());
    // With 17 lines kept the loop runs from index 8 to 16 and gives numbers 1 to 9; with 5 it
    // starts at 0 and gives 1 to 5.
    for (size_t i = listed > ShownLimit ? listed - ShownLimit : 0; i < listed; ++i) {
        const std::string& line = listing.LastLines[i];
        // The number is used up before the check, so a failed post leaves a gap.
        int number = ++listing.ShownCount;
        // Filled for a failing line as well, so ShownSlotAt still finds it under its number.
        // Pruned holds the index in LastLines instead, not this number.
        listing.ShownSlots[static_cast<size_t>(number)] = line;
        AutoMessage post;
        if (ParseAutoMessage(line, post, current_year))
            listing.Posts.push_back({number, post, line});
        else
            listing.Pruned.push_back(i);
    }
    return listing;
}

DoorResult ReadAutoMessages(AutoMessageListing& listing, const DoorRun& run) {
    std::vector<std::string> lines;
    bool any_line = false;
    DoorResult result = ReadDoorLines(AutoMessageFileName, ListingLineRules(any_line), lines, run);
    // A failed read lists no lines, so the caller's listing is replaced by an empty one and keeps
    // nothing from an earlier read.
    listing = ListAutoMessages(result.Ok ? lines : std::vector<std::string>{}, result.Ok && any_line, CurrentYear());
    return result;
}

DoorResult PruneAutoMessages(const DoorRun& run, bool* pruned) {
    if (pruned) *pruned = false;
    bool any_line = false;
    bool wrote = false;
    const int year = CurrentYear();
    auto change = [&](std::vector<std::string>& lines) {
        AutoMessageListing now = ListAutoMessages(lines, any_line, year);
        // With no failing line in the window nothing is changed, so older lines are not dropped
        // just because the file was looked at.
        if (now.Pruned.empty()) return false;
        // The window's failing lines go, and only those; the door rewrites the
        // file from its kept lines.
        std::vector<bool> failed(now.LastLines.size(), false);
        for (size_t i : now.Pruned) failed[i] = true;
        lines.clear();
        for (size_t i = 0; i < now.LastLines.size(); ++i)
            if (!failed[i]) lines.push_back(now.LastLines[i]);
        wrote = true;
        return true;
    };
    DoorResult result = UpdateDoorLines(AutoMessageFileName, ListingLineRules(any_line), change, run);
    // `wrote` is set before the file is written, so the result has to be good as well.
    if (pruned) *pruned = result.Ok && wrote;
    return result;
}

std::vector<AutoMessageLineNote> AutoMessageLineNotes(const std::vector<std::string>& lines, int current_year) {
    std::vector<AutoMessageLineNote> notes;
    std::vector<std::string> usable;
    std::vector<size_t> places;  // of each usable line in `lines`
    for (size_t i = 0; i < lines.size(); ++i) {
        // A copy, so the caller's lines stay as they are. The cut comes before the character
        // check, so a stray character past the cut is not reported.
        std::string line = lines[i];
        if (line.size() > LineTruncateLength) {
            notes.push_back({i, "cut to " + std::to_string(LineTruncateLength) + " characters"});
            line.resize(LineTruncateLength);
        }
        if (!std::all_of(line.begin(), line.end(), [](char c) { return IsDoorFileCharacter(static_cast<unsigned char>(c)); }))
            notes.push_back({i, DroppedCharactersNote});
        if (!CleanUsableLine(line)) {
            notes.push_back({i, "ignored: empty, or no \"~\""});
            continue;
        }
        // Both lists grow together, so usable[k] came from lines[places[k]]; the notes below rely
        // on that to name the right line.
        usable.push_back(line);
        places.push_back(i);
    }
    const AutoMessageListing listing = ListAutoMessages(usable, true, current_year);
    const size_t unread = usable.size() - listing.LastLines.size();
    // With 20 usable lines, 17 are kept and 9 shown: unread is 3 and window is 3 + 17 - 9 = 11.
    // Entries 0 to 2 are then not read, 3 to 10 not listed and 11 to 19 listed.
    const size_t window = unread + listing.LastLines.size() - static_cast<size_t>(listing.ShownCount);
    for (size_t k = 0; k < unread; ++k)
        notes.push_back({places[k], "not read: only the last " + std::to_string(ListedLineLimit) +
                                        " usable lines are, and a change drops the rest"});
    for (size_t k = unread; k < window; ++k)
        notes.push_back({places[k], "not listed: only the last " + std::to_string(ShownLimit) +
                                        " posts are, and a change drops the rest"});
    for (size_t k = window; k < usable.size(); ++k) {
        const std::string& line = usable[k];
        AutoMessage post;
        std::string fault;
        // Parsed a second time because the listing records that a line failed but not why.
        if (!ParseAutoMessage(line, post, current_year, &fault)) {
            notes.push_back({places[k], "pruned by the listing: " + fault});
            continue;
        }
        // The text begins after the second "~": in "a~b~text" these are at 1 and 3, so it starts
        // at 4.
        size_t text_start = line.find('~', line.find('~') + 1) + 1;
        if (line.size() - text_start > TextTruncateLength)
            notes.push_back({places[k], "text listed cut to " + std::to_string(TextTruncateLength) + " characters"});
        if (post.Poster.size() > PosterShown)
            notes.push_back({places[k], "poster listed cut to " + std::to_string(PosterShown) + " characters"});
    }
    // Notes were added step by step, not line by line. A stable sort keeps those of one line in
    // the order of the steps, so a cut is told before a pruning.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const AutoMessageLineNote& a, const AutoMessageLineNote& b) { return a.Index < b.Index; });
    return notes;
}

const std::string& ShownSlotAt(const AutoMessageListing& listing, double number) {
    // Static because a reference is returned and must stay valid after the call. For a number in
    // range the reference points into `listing`, which has to outlive its use.
    static const std::string none;
    long long index = RoundToWhole(number);
    if (index < 1 || index > ShownLimit) return none;
    return listing.ShownSlots[static_cast<size_t>(index)];
}
