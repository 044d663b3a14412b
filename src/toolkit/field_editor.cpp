#include "toolkit/field_editor.h"

#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "toolkit/screen_primitives.h"

namespace {

// Visible is the width of the box and Limit the longest answer. They differ only when the prompt
// leaves too little room, and then the counter is on.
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
    // Once the text comes within a cell of the box's width its tail is redrawn from the box's
    // start, so it seems to scroll and a cell stays free for the cursor. With Visible 10 and 12
    // characters the last 9 are shown.
    if (length >= field.Visible - 1) {
        Locate(field.Row, field.BoxStart);
        int shown = std::max(field.Visible - 1, 0);
        PrintText(std::string_view(answer).substr(static_cast<size_t>(length - std::min(shown, length))));
    } else if (!backspace) {
        PrintGlyph(static_cast<unsigned char>(typed));
    }
    // The answer is already shorter here, so the cursor goes to its new end, a blank wipes the
    // removed character, and the cursor steps back over the blank.
    if (backspace) {
        if (length <= field.Visible - 1) Locate(field.Row, field.BoxStart + length);
        PrintText(" ");
        Locate(field.Row, std::max(CursorColumn() - 1, 1));
    }
    if (field.CounterOn) {
        // The counter is drawn beyond the box, past the two cells of " [", so the typing position
        // is saved and restored around it.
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

// Draws the question and its empty box on a row of its own; the cursor is left
// at the box's first cell.
Field DrawQuestion(const std::string& prompt, const std::string& default_answer, int maximum_length) {
    std::string shown_default = default_answer.substr(0, static_cast<size_t>(65 - static_cast<int>(prompt.size())));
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
    return field;
}

// The question being answered: its field, the answer typed so far and its rules.
struct Question {
    Field Box;
    std::string Answer;
    std::string DefaultAnswer;
    int Required = 0;
    FieldKeys Keys = FieldKeys::Printable;
    FieldEscape Escape = FieldEscape::Answers;
};

// What a key did to the question; Typing: the field waits for the next key.
enum class KeyOutcome { Typing, Answered, BackedOut };

// Enter, or Esc where it answers: an empty answer to a required question takes
// the default, or the key is ignored when there is none.
KeyOutcome EndAnswer(Question& question) {
    if (question.Required == 1 && question.Answer.empty()) {
        if (question.DefaultAnswer.empty()) return KeyOutcome::Typing;
        question.Answer = question.DefaultAnswer;
        return KeyOutcome::Answered;
    }
    if (question.Keys == FieldKeys::WithUpperHalf) TrimBlanks(question.Answer);
    else CleanText(question.Answer);
    return KeyOutcome::Answered;
}

// Esc and Enter end the answer, Backspace erases, a key the field takes is typed.
KeyOutcome TakeKey(Question& question, unsigned char code) {
    if (code == 27 && question.Escape == FieldEscape::BacksOut) return KeyOutcome::BackedOut;
    if (code == 13 || code == 27) return EndAnswer(question);
    if (code == 8) {
        if (!question.Answer.empty()) question.Answer.pop_back();
        Echo(question.Box, question.Answer, true, 0);
    } else if (Accepted(code, question.Keys)) {
        question.Answer += static_cast<char>(code);
        Echo(question.Box, question.Answer, false, static_cast<char>(code));
    }
    return KeyOutcome::Typing;
}

// Reads keys until the answer is ended or backed out of, or it fills the field.
KeyOutcome ReadAnswer(Question& question) {
    while (static_cast<int>(question.Answer.size()) != question.Box.Limit) {
        std::string key = ReadKey();
        if (key.empty()) {
            AwaitEvent();
            continue;
        }
        if (key.size() != 1) continue;  // extended keys
        KeyOutcome outcome = TakeKey(question, static_cast<unsigned char>(key[0]));
        if (outcome != KeyOutcome::Typing) return outcome;
    }
    return KeyOutcome::Answered;
}

// The answer given, in the box where it was typed.
void DrawAnswer(const Field& field, const std::string& answer) {
    Locate(field.Row, field.BoxStart);
    ShowCursor(false);
    SetColours(10, 1);
    PrintText(std::string_view(answer).substr(0, static_cast<size_t>(std::max(field.Visible, 0))));
    SetColours(15, 0);
    PrintLineEnd();
}

}  // namespace

bool EditField(std::string_view prompt_text, std::string_view default_text, std::string& result,
               int maximum_length, int required, FieldKeys keys, FieldEscape escape) {
    SetColours(15, 0);
    ShowCursor(true);
    std::string default_answer = CleanedText(std::string(default_text));
    std::string prompt = CleanedText(std::string(prompt_text)).substr(0, default_answer.empty() ? 69 : 63);
    Question question{.Box = DrawQuestion(prompt, default_answer, maximum_length),
                      .Answer = "",
                      .DefaultAnswer = default_answer,
                      .Required = required,
                      .Keys = keys,
                      .Escape = escape};
    if (ReadAnswer(question) == KeyOutcome::BackedOut) {
        // Nothing is shown as the answer: the caller draws the screen it returns to.
        ShowCursor(false);
        SetColours(15, 0);
        PrintLineEnd();
        result.clear();
        return false;
    }
    if (question.Answer.empty() && !question.DefaultAnswer.empty()) question.Answer = question.DefaultAnswer;
    DrawAnswer(question.Box, question.Answer);
    result = question.Answer;
    return true;
}
