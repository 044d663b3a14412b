#include "toolkit/field_editor.h"

#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "toolkit/screen_primitives.h"

namespace {

struct Field {
    int Row = 1;
    int BoxStart = 1;
    int Visible = 0;
    int Limit = 0;
    bool CounterOn = false;
};

// Remaining characters, right-aligned in three cells behind dots.
void DrawCounter(int remaining) {
    std::string digits = std::to_string(remaining);
    SetColours(8, 0);
    for (size_t i = digits.size(); i < 3; ++i) PrintGlyph(static_cast<unsigned char>(Glyph::Dot));
    SetColours(11, 0);
    PrintText(digits);
}

void Echo(const Field& field, const std::string& answer, bool backspace, char typed) {
    int length = static_cast<int>(answer.size());
    SetColours(15, 1);
    if (length >= field.Visible - 1) {
        Locate(field.Row, field.BoxStart);
        int shown = std::max(field.Visible - 1, 0);
        PrintText(std::string_view(answer).substr(static_cast<size_t>(length - std::min(shown, length))));
    } else if (!backspace) {
        PrintGlyph(static_cast<unsigned char>(typed));
    }
    if (backspace) {
        if (length <= field.Visible - 1) Locate(field.Row, field.BoxStart + length);
        PrintText(" ");
        Locate(field.Row, std::max(CursorColumn() - 1, 1));
    }
    if (field.CounterOn) {
        int column = CursorColumn();
        Locate(field.Row, field.BoxStart + field.Visible + 2);
        DrawCounter(field.Limit - length);
        Locate(field.Row, column);
    }
    SetColours(15, 0);
}

bool Accepted(unsigned char code, FieldKeys keys) {
    return IsTypeableCharacter(code) || (keys == FieldKeys::WithUpperHalf && code >= 128);
}

// An answer is trimmed of blanks (CleanText's first step) but keeps its upper half.
void TrimBlanks(std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
    } else {
        text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
}

}  // namespace

bool EditField(std::string_view prompt_text, std::string_view default_text, std::string& result,
               int maximum_length, int required, FieldKeys keys, FieldEscape escape) {
    SetColours(15, 0);
    ShowCursor(true);
    std::string default_answer = CleanedText(std::string(default_text));
    std::string prompt = CleanedText(std::string(prompt_text));
    prompt = prompt.substr(0, default_answer.empty() ? 69 : 63);
    std::string shown_default = default_answer.substr(0, static_cast<size_t>(65 - static_cast<int>(prompt.size())));
    std::string answer;

    Field field;
    field.Limit = std::min(maximum_length, 999);
    if (CursorColumn() != 1) PrintLineEnd();
    std::string full_prompt = default_answer.empty() ? prompt : prompt + " [" + shown_default + "]";
    int room = 72 - static_cast<int>(full_prompt.size());
    field.Visible = field.Limit;
    if (field.Limit > room) {
        field.Visible = room;
        field.CounterOn = true;
    }
    field.Row = CursorRow();
    ColourText(full_prompt + ": ", 15, 11, 7, 8, 0);
    field.BoxStart = CursorColumn();
    SetColours(15, 1);
    PrintText(std::string(static_cast<size_t>(std::max(field.Visible, 0)), ' '));
    if (field.CounterOn) {
        SetColours(9, 0);
        PrintText(" [");
        DrawCounter(field.Limit);
        SetColours(9, 0);
        PrintText("]");
    }
    Locate(field.Row, field.BoxStart);

    while (static_cast<int>(answer.size()) != field.Limit) {
        std::string key = ReadKey();
        if (key.empty()) {
            AwaitEvent();
            continue;
        }
        unsigned char code = static_cast<unsigned char>(key[0]);
        if (key.size() != 1) continue;  // extended keys
        if (code == 27 && escape == FieldEscape::BacksOut) {
            // Nothing is shown as the answer: the caller draws the screen it returns to.
            ShowCursor(false);
            SetColours(15, 0);
            PrintLineEnd();
            result.clear();
            return false;
        }
        if (code == 13 || code == 27) {
            if (required == 1 && answer.empty()) {
                if (default_answer.empty()) continue;
                answer = default_answer;
                break;
            }
            if (keys == FieldKeys::WithUpperHalf) TrimBlanks(answer);
            else CleanText(answer);
            break;
        }
        if (code == 8) {
            if (!answer.empty()) answer.pop_back();
            Echo(field, answer, true, 0);
        } else if (Accepted(code, keys)) {
            answer += static_cast<char>(code);
            Echo(field, answer, false, static_cast<char>(code));
        }
    }

    if (answer.empty() && !default_answer.empty()) answer = default_answer;
    Locate(field.Row, field.BoxStart);
    ShowCursor(false);
    SetColours(10, 1);
    PrintText(std::string_view(answer).substr(0, static_cast<size_t>(std::max(field.Visible, 0))));
    SetColours(15, 0);
    PrintLineEnd();
    result = answer;
    return true;
}
