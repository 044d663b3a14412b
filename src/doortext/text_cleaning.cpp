#include "doortext/text_cleaning.h"

#include <utility>

void CleanText(std::string& text) {
    // What the file may not hold goes first, so the trim sees the blanks the
    // kept text ends in: cleaning a cleaned text then changes nothing.
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (IsDoorFileCharacter(static_cast<unsigned char>(c))) kept += c;
    size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
}

std::string CleanedText(std::string text) {
    CleanText(text);
    return text;
}
