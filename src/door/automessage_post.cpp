/*
 * Turns a stored line into a checked post or into its raw parts, and joins parts back into a line.
 * ParseAutoMessage cuts, cleans and judges; SplitPost neither cleans nor judges, so a line that
 * fails the checks can still be taken apart. Both split at the first two "~", which leaves any
 * further "~" in the text. PostLine escapes nothing, so a poster or date given to it must hold no
 * "~".
 */
#include "door/automessage_post.h"

#include <algorithm>

#include "door/automessage_date.h"
#include "doortext/numeric_value.h"
#include "doortext/text_cleaning.h"
#include "platform/clock.h"

namespace {

// The door writes a blank name as up to 16 spaces; both mean nobody gave one.
bool IsBlankName(const std::string& poster) {
    if (poster.empty()) return true;
    return poster.size() <= 16 && poster.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

bool ParseAutoMessage(const std::string& line, AutoMessage& post, int current_year, std::string* fault) {
    auto fail = [fault](const char* reason) {
        if (fault) *fault = reason;
        return false;
    };
    // The post is reset first and then filled step by step, so a failing line leaves the parts
    // read before the failure and no remains of an earlier post.
    post = AutoMessage{};
    size_t poster_end = line.find('~');
    // Without a "~" the end is npos and the whole line counts as the poster, set even though the
    // next check fails.
    post.Poster = CleanedText(line.substr(0, poster_end));
    if (IsBlankName(post.Poster)) post.Poster = UnknownPoster;
    if (poster_end == std::string::npos) return fail("no \"~\": a post is poster~date~text");

    std::string rest = line.substr(poster_end + 1);
    size_t date_end = rest.find('~');
    if (rest.empty() || date_end == std::string::npos) return fail("no second \"~\": a post is poster~date~text");
    post.Date = CleanedText(rest.substr(0, std::min(date_end, DateTruncateLength)));
    std::string text = rest.substr(date_end + 1);
    if (text.empty()) return fail("no text");

    const std::string& date = post.Date;
    const DateTextParts parts = SplitDateText(date);
    double month = NumericValue(date);  // the number the whole date begins with, not its first two characters
    double day = NumericValue(parts.Day);
    double year = NumericValue(parts.Year);
    post.Month = SingleValue(month);
    post.Day = SingleValue(day);
    post.Year = SingleValue(year);
    if (!MonthAccepted(month)) return fail("the month of the date is not 1 to 12");
    // The listing does not hold the day to its month: 02-31 is a post.
    if (!InRangeAsStored(day, 1, 31)) return fail("the day of the date is not 1 to 31");
    if (!HoldsAsStored(year, [=](double v) { return v >= LowestYear(current_year); }))
        return fail("dated before last year");

    // The cut comes before the cleaning, so a text whose first 76 characters clean to nothing
    // fails as blank, whatever follows them.
    post.Text = CleanedText(text.substr(0, TextTruncateLength));
    return post.Text.empty() ? fail("the text is blank") : true;
}

bool ParseAutoMessage(const std::string& line, AutoMessage& post) { return ParseAutoMessage(line, post, CurrentYear()); }

PostParts SplitPost(const std::string& line) {
    PostParts parts;
    size_t poster_end = line.find('~');
    parts.Poster = line.substr(0, poster_end);
    if (poster_end == std::string::npos) return parts;
    std::string rest = line.substr(poster_end + 1);
    size_t date_end = rest.find('~');
    if (date_end == std::string::npos) return parts;
    parts.Date = rest.substr(0, date_end);
    parts.Text = rest.substr(date_end + 1, TextTruncateLength);
    return parts;
}

std::string PostLine(const std::string& poster, const std::string& date, const std::string& text) {
    return poster + "~" + date + "~" + text;
}

bool PostTextUsable(std::string_view text) { return !CleanedText(std::string(text)).empty(); }
