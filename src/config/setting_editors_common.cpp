/*
 * Puts a setting's question to the user and prints the help shown with it. AskSetting takes length
 * and default from the rule, gets a text through AskOnRow3 and hands it to StoreSettingAnswer
 * together with console.DoorSettings. It loops until that call accepts the text or the user backs
 * out.
 */
#include "config/setting_editors_common.h"

#include "doortext/codepage437.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "shell/frame.h"
#include "toolkit/field_editor.h"
#include "toolkit/screen_primitives.h"

std::optional<std::string> AskOnRow3(Console& console, std::string_view prompt, std::string_view default_answer,
                                     int maximum_length) {
    ClearPromptRow(console);
    std::string answer;
    if (!EditField(prompt, default_answer, answer, maximum_length, 0, FieldKeys::Printable, FieldEscape::BacksOut))
        return std::nullopt;
    return answer;
}

const SettingRule& Setting(std::string_view key) { return RequiredSetting(key); }

bool AskSetting(Console& console, const SettingRule& rule, std::string_view prompt) {
    for (;;) {
        // The default is worked out from the rule on each pass, so a refused answer is not offered
        // back.
        std::optional<std::string> answer =
            AskOnRow3(console, prompt, DefaultAnswer(rule), static_cast<int>(rule.TypedLength));
        if (!answer) return false;
        if (StoreSettingAnswer(rule, *answer, console.DoorSettings)) return true;
    }
}

std::string Utf8HelpToCp437(std::string_view utf8) {
    std::string cp437;
    Utf8ToCp437(utf8, cp437);
    return cp437;
}

void PrintHelpLines(std::initializer_list<std::string_view> lines, int column) {
    for (std::string_view line : lines) {
        // Column 1 skips the Locate, so the text starts where the cursor stands.
        if (column > 1) Locate(CursorRow(), column);
        PrintText(Utf8HelpToCp437(line));
        PrintLineEnd();
    }
}
