// One line of BRIVELLE.DAT, the door's automessage file: poster~date~text, the
// date MM-DD-YYYY. The door's limits and checks of a post stand here once, for
// the listing, the editor's prompts and the command line alike.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr const char* AutoMessageFileName = "BRIVELLE.DAT";

// A line is read up to 255 characters, the last 17 usable lines are kept, the last nine of them listed.
inline constexpr size_t LineTruncateLength = 255;
inline constexpr int ListedLineLimit = 17;
inline constexpr int ShownLimit = 9;
// The listing shows a poster's first 40 characters; the Name prompt takes as many.
inline constexpr size_t PosterShown = 40;
inline constexpr size_t PosterTruncateLength = 40;
// A post's text is at most 76 characters, as listed and as typed.
inline constexpr size_t TextTruncateLength = 76;
inline constexpr size_t DateTruncateLength = 10;
inline constexpr const char* UnknownPoster = "UNKNOWN";

struct AutoMessage {
    std::string Poster;  // cleaned; "UNKNOWN" when blank
    std::string Date;    // MM-DD-YYYY as stored, at most 10 characters
    std::string Text;    // at most 76 characters
    float Month = 0;
    float Day = 0;
    float Year = 0;
};

// Splits one kept line into a post; true when it passes the door's checks,
// the year rule taken against `current_year` (a post dated before last year fails).
// With `fault`, says why a line fails.
bool ParseAutoMessage(const std::string& line, AutoMessage& post, int current_year, std::string* fault = nullptr);
// The same against the year of the system date.
bool ParseAutoMessage(const std::string& line, AutoMessage& post);

// A kept line as Edit offers it: the parts as they stand, the text cut to 76.
// A line without a second "~" has an empty date and text.
struct PostParts {
    std::string Poster;
    std::string Date;
    std::string Text;
};
PostParts SplitPost(const std::string& line);

// poster~date~text, as the file stores a post.
std::string PostLine(const std::string& poster, const std::string& date, const std::string& text);

// A typed text the door would list: one that does not clean to nothing.
bool PostTextUsable(std::string_view text);
