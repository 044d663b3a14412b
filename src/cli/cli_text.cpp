#include "cli/cli_text.h"

#include <langinfo.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include "doortext/codepage437.h"
#include "doortext/text_cleaning.h"

namespace {

// UTF-8 unless the locale names another character set; the C locale's plain
// ASCII is taken as UTF-8, as scripts run from cron often have no locale.
bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

// A text of the locale's character set as UTF-8; false when it is not one.
bool LocaleToUtf8(std::string_view text, std::string& utf8) {
    std::mbstate_t state{};
    utf8.clear();
    for (size_t at = 0; at < text.size();) {
        wchar_t character = 0;
        size_t length = std::mbrtowc(&character, text.data() + at, text.size() - at, &state);
        // -1 is an invalid sequence, -2 one cut short by the end of the text; either fails the
        // whole text.
        if (length == static_cast<size_t>(-1) || length == static_cast<size_t>(-2)) return false;
        // mbrtowc returns 0 for a NUL character; without the step of one byte the loop would stand
        // still on it.
        if (length == 0) length = 1;
        utf8 += CodePointToUtf8(static_cast<char32_t>(character));
        at += length;
    }
    return true;
}

// A UTF-8 text in the locale's character set, '?' for what it cannot show.
std::string Utf8ToLocale(std::string_view utf8) {
    std::string out;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (size_t at = 0; at < utf8.size();) {
        char32_t code_point = 0;
        if (!DecodeUtf8At(utf8, at, code_point)) {
            out += '?';
            ++at;
            continue;
        }
        size_t length = std::wcrtomb(buffer, static_cast<wchar_t>(code_point), &state);
        if (length == static_cast<size_t>(-1)) {
            out += '?';
            // After a failed wcrtomb the conversion state is unspecified, so the next character
            // starts from a fresh one.
            state = {};
        } else {
            out.append(buffer, length);
        }
    }
    return out;
}

// A refused character is quoted as the user's terminal shows it.
std::string InLocale(std::string_view utf8) { return LocaleIsUtf8() ? std::string(utf8) : Utf8ToLocale(utf8); }

constexpr const char* DoorCharacters = "the door takes printable ASCII characters other than ~";

// The refusal of the first character a prompt would not take, in the order of
// the text: a byte that is not UTF-8, one that code page 437 lacks (refused in
// the door's words too), a control character, an upper-half glyph, the tilde.
std::string FirstRefusedCharacter(std::string_view utf8) {
    for (size_t at = 0; at < utf8.size();) {
        size_t start = at;
        char32_t code_point = 0;
        if (!DecodeUtf8At(utf8, at, code_point)) return "is not UTF-8";
        std::string_view character = utf8.substr(start, at - start);
        std::string cp437;
        if (!Utf8ToCp437(character, cp437) || cp437.size() != 1) return "holds '" + InLocale(character) + "': " + DoorCharacters;
        unsigned char code = static_cast<unsigned char>(cp437[0]);
        if (IsTypeableCharacter(code)) continue;
        std::string what = code < 32 || code == 127 ? "a control character (code " + std::to_string(code) + ")"
                                                    : "'" + InLocale(Cp437ToUtf8(code)) + "'";
        return "holds " + what + ": " + DoorCharacters;
    }
    return "";
}

}  // namespace

bool DoorTextArgument(std::string_view argument, std::string& cp437, std::string& refusal) {
    std::string utf8(argument);
    if (!LocaleIsUtf8() && !LocaleToUtf8(argument, utf8)) {
        refusal = "is not text in the locale's character set";
        return false;
    }
    refusal = FirstRefusedCharacter(utf8);
    if (!refusal.empty()) return false;
    std::string converted;
    Utf8ToCp437(utf8, converted);
    cp437 = converted;
    return true;
}

std::string OutputText(std::string_view cp437) {
    std::string utf8 = Cp437ToUtf8(cp437);
    return LocaleIsUtf8() ? utf8 : Utf8ToLocale(utf8);
}

std::string QuotedArgument(std::string_view argument) {
    constexpr size_t Shown = 40;
    std::string quoted = "'";
    size_t characters = 0, at = 0;
    // Counts characters, not bytes: forty two-byte letters are quoted whole as 80 bytes, and a
    // forty-first leaves `at` short of the end, which adds the dots.
    while (at < argument.size() && characters < Shown) {
        size_t start = at;
        char32_t code_point = 0;
        if (!DecodeUtf8At(argument, at, code_point)) {
            code_point = '?';
            ++at;
        }
        if (code_point < 32 || code_point == 127)
            quoted += '?';
        else
            quoted.append(argument.substr(start, at - start));
        ++characters;
    }
    return quoted + (at < argument.size() ? "'..." : "'");
}
