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

std::string Utf8HelpToCp437(std::string_view utf8) {
    std::string cp437;
    Utf8ToCp437(utf8, cp437);
    return cp437;
}

void PrintHelpLines(std::initializer_list<std::string_view> lines, int column) {
    for (std::string_view line : lines) {
        if (column > 1) Locate(CursorRow(), column);
        PrintText(Utf8HelpToCp437(line));
        PrintLineEnd();
    }
}
