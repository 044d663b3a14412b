// The commands that change one post: each asks on row 3, then saves at once.
#pragma once
#include <string>

void AddAutoMessage();
void DeleteAutoMessage();
void EditAutoMessage();

// A kept line as Edit offers it: the parts as they stand, the text cut to 76.
// A line without a second "~" has an empty date and text.
struct PostParts {
    std::string Poster;
    std::string Date;
    std::string Text;
};
PostParts SplitPost(const std::string& line);
