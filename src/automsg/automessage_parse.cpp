/*
 * Splits a stored line of the form poster~date~text into an AutoMessage and returns whether it is
 * a valid post. Fields are filled as the checks proceed, so a rejected line still leaves those
 * reached before the failure.
 */
#include <algorithm>
#include <string>

#include "automsg/automessage_file.h"
#include "platform/clock.h"
#include "platform/numeric_value.h"
#include "toolkit/screen_primitives.h"

namespace {

// The door writes a blank name as up to 16 spaces; both mean nobody gave one.
bool IsBlankName(const std::string& poster) {
    if (poster.empty()) return true;
    return poster.size() <= 16 && poster.find_first_not_of(' ') == std::string::npos;
}

// Ranges are checked on the double, so 12.0000001 is no month even though it
// is 12 as a float.
bool InRange(double value, double lowest, double highest) { return value >= lowest && value <= highest; }

}  // namespace

bool ParseAutoMessage(const std::string& line, AutoMessage& post) {
    post = AutoMessage{};
    size_t poster_end = line.find('~');
    // Without a '~' the whole line becomes the poster before the line is rejected.
    post.Poster = CleanedText(line.substr(0, poster_end));
    if (IsBlankName(post.Poster)) post.Poster = "UNKNOWN";
    if (poster_end == std::string::npos) return false;

    std::string rest = line.substr(poster_end + 1);
    size_t date_end = rest.find('~');
    if (rest.empty() || date_end == std::string::npos) return false;
    post.Date = CleanedText(rest.substr(0, std::min(date_end, DateCut)));
    // Only the first two '~' separate fields; further ones stay in the text.
    std::string text = rest.substr(date_end + 1);
    if (text.empty()) return false;

    const std::string& date = post.Date;
    double month = NumericValue(date);
    // For 03-15-2024 the day is the two characters from position 3, "15", and the year the last
    // four, "2024".
    double day = NumericValue(date.size() > 3 ? std::string_view(date).substr(3, 2) : std::string_view());
    double year = NumericValue(date.size() > 4 ? std::string_view(date).substr(date.size() - 4) : std::string_view(date));
    post.Month = SingleValue(month);
    post.Day = SingleValue(day);
    post.Year = SingleValue(year);
    if (!InRange(month, 1, 12) || !InRange(day, 1, 31)) return false;
    // In 2024 a post of 2023 still passes and one of 2022 fails; there is no upper limit.
    if (year < static_cast<double>(CurrentYear()) - 1) return false;

    post.Text = CleanedText(text.substr(0, TextCut));
    return !post.Text.empty();
}
