#include "platform/text_cleaning.h"

#include <utility>

void CleanText(std::string& text) {
    // What the file may not hold goes first, so the trim sees the blanks the
    // kept text ends in: cleaning a cleaned text then changes nothing.
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (IsKeptCharacter(static_cast<unsigned char>(c))) kept += c;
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

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths let one index serve both texts below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}
