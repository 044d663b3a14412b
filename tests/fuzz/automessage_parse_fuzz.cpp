// One kept line of BRIVELLE.DAT, any bytes: the parsed post is always
// printable and cut to its limits, a valid one has a date in range and a
// text, and the listing can draw its date; cleaning it twice is cleaning it once.
#include <cmath>
#include <cstdint>
#include <string>

#include "door/automessage_post.h"
#include "fuzz_support.h"
#include "doortext/text_cleaning.h"
#include "platform/text_screen.h"
#include "shell/frame.h"

namespace {

bool Printable(const std::string& text) {
    for (char c : text)
        if (c < 32 || c > 126) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    EnterFuzzDirectory();
    if (FuzzConsole().MonthNames[1].empty())
        for (size_t m = 1; m <= 12; ++m) FuzzConsole().MonthNames[m] = "Month" + std::to_string(m);
    std::string line(reinterpret_cast<const char*>(data), size);
    const std::string cleaned = CleanedText(line);
    FuzzCheck(CleanedText(cleaned) == cleaned, "cleaning a cleaned text changes nothing", line);

    AutoMessage post;
    bool valid = ParseAutoMessage(line, post);
    FuzzCheck(!post.Poster.empty() && Printable(post.Poster), "the poster is printable and never empty", line);
    FuzzCheck(post.Date.size() <= DateTruncateLength && Printable(post.Date), "the date is printable, ten characters at most", line);
    FuzzCheck(post.Text.size() <= TextTruncateLength && Printable(post.Text), "the text is printable, 76 characters at most", line);
    FuzzCheck(std::isfinite(post.Month) && std::isfinite(post.Day) && std::isfinite(post.Year),
              "the date parts are finite", line);

    size_t first = line.find('~');
    bool two_marks = first != std::string::npos && line.find('~', first + 1) != std::string::npos;
    if (!two_marks) FuzzCheck(!valid, "a line without two '~' is invalid", line);
    if (!valid) return 0;
    FuzzCheck(post.Month >= 1 && post.Month <= 12, "a valid post has a month", line);
    FuzzCheck(post.Day >= 1 && post.Day <= 31, "a valid post has a day", line);
    FuzzCheck(post.Year >= 2025, "a valid post is from last year or later", line);
    FuzzCheck(!post.Text.empty(), "a valid post has a text", line);

    // What the listing prints of it.
    Locate(5, 1);
    PrintText(post.Poster.substr(0, PosterShown));
    ShowDate(FuzzConsole(), post.Date, DateForm::Long);
    PrintText(post.Text);
    PrintLineEnd();
    return 0;
}
