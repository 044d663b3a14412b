#include "config/setting_editors_common.h"

#include "platform/codepage437.h"
#include "platform/numeric_value.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "shell/shared_state.h"
#include "toolkit/field_editor.h"
#include "toolkit/screen_primitives.h"

std::string AskOnRow3(std::string_view prompt, std::string_view default_answer, int maximum_length) {
    ClearPromptRow();
    std::string answer;
    EditField(prompt, default_answer, answer, maximum_length, 0);
    return answer;
}

float AskForNumber(std::string_view prompt, std::string_view default_answer, int maximum_length,
                   bool (*acceptable)(double value)) {
    for (;;) {
        double value = NumericValue(AskOnRow3(prompt, default_answer, maximum_length));
        if (acceptable(value)) return SingleValue(value);
    }
}

void StoreTextAnswer(std::string& setting, const std::string& answer, std::size_t limit) {
    if (UpperCase(answer) == "SAME") return;
    setting = answer.substr(0, limit);
}

std::string Cp437Text(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t code_point = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code_point = (code_point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += static_cast<char>(Cp437FromCodePoint(code_point));
        i += length;
    }
    return out;
}

void PrintHelpLines(std::initializer_list<std::string_view> lines, int column) {
    for (std::string_view line : lines) {
        if (column > 1) Locate(CursorRow(), column);
        PrintText(Cp437Text(line));
        PrintLineEnd();
    }
}
