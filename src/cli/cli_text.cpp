#include "cli/cli_text.h"

#include "platform/codepage437.h"
#include "platform/text_cleaning.h"

bool DoorTextArgument(std::string_view utf8, std::string& cp437, std::string& refusal) {
    std::string converted;
    if (!Utf8ToCp437(utf8, converted)) {
        refusal = "holds a character that code page 437 lacks, or is not UTF-8";
        return false;
    }
    for (unsigned char code : converted) {
        if (IsTypeableCharacter(code)) continue;
        refusal = "holds '" + Cp437ToUtf8(code) + "': the door takes printable ASCII characters other than ~";
        return false;
    }
    cp437 = converted;
    return true;
}

std::string OutputText(std::string_view cp437) { return Cp437ToUtf8(cp437); }
