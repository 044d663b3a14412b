#include "automsg/automessage_commands.h"

#include <optional>
#include <string>

#include "automsg/automessage_file.h"
#include "automsg/command_prompts.h"
#include "automsg/date_entry.h"
#include "door/automessage_changes.h"
#include "door/automessage_post.h"
#include "doortext/numeric_value.h"
#include "shell/frame.h"

namespace {

std::optional<DateAnswers> AskDateFromToday(Console& console) {
    CalendarDay today = Today();
    return DateEntry(console, today.Month, today.Day, today.Year);
}

// The date of a post the file refused, as its answers were typed.
std::optional<DateAnswers> AskDateFrom(Console& console, const DateAnswers& typed) {
    auto whole = [](const std::string& answer) { return static_cast<int>(RoundToWhole(NumericValue(answer))); };
    return DateEntry(console, whole(typed.Month), whole(typed.Day), whole(typed.Year));
}

std::string PostLineOf(const std::string& poster, const DateAnswers& date, const std::string& text) {
    return PostLine(poster, JoinedDate(date), text);
}

// A text that cleans to nothing would be written and then pruned unseen: it is
// asked for again, on a blanked row, as every refused answer is.
std::optional<std::string> AskPostText(Console& console, const std::string& old_text, int required) {
    std::string text;
    for (;;) {
        if (!AskCommandField("AutoMessage", old_text, text, static_cast<int>(TextTruncateLength), required)) return std::nullopt;
        if (PostTextUsable(text)) return text;
        ClearPromptRow(console);
    }
}

}  // namespace

void AddAutoMessage(Console& console) {
    StartCommand(console);
    const TypedPost* pending_post = PendingTypedPost(console, "");
    const std::optional<TypedPost> pending = pending_post ? std::optional<TypedPost>(*pending_post) : std::nullopt;
    std::string poster;
    if (!AskCommandField("Name", pending ? pending->Poster : UnknownPoster, poster, static_cast<int>(PosterTruncateLength), 0)) return;
    SettleAfterAnswer();
    std::optional<DateAnswers> date = pending ? AskDateFrom(console, pending->Date) : AskDateFromToday(console);
    if (!date) return;
    ClearPromptRow(console);
    std::optional<std::string> text = AskPostText(console, pending ? pending->Text : "", pending ? 0 : 1);
    if (!text) return;
    SettleAfterAnswer();
    SaveTypedPost(console, AddChange(PostLineOf(poster, *date, *text)), {poster, *date, *text, ""});
}

// No confirmation: a number without a post deletes nothing, yet still saves.
void DeleteAutoMessage(Console& console) {
    StartCommand(console);
    std::string answer;
    if (!AskCommandField("Delete AutoMessage Number", "", answer, 1, 0)) return;
    SaveAutoMessages(console, DeleteChange(console.AutoMessages.List, NumericValue(answer)));
}

void EditAutoMessage(Console& console) {
    StartCommand(console);
    std::string answer;
    if (!AskCommandField("Edit AutoMessage Number", "", answer, 1, 0)) return;
    double number = NumericValue(answer);
    const std::string line = ShownSlotAt(console.AutoMessages.List, number);
    if (line.empty()) return;
    ClearPromptRow(console);
    const TypedPost* pending_post = PendingTypedPost(console, line);
    const std::optional<TypedPost> pending = pending_post ? std::optional<TypedPost>(*pending_post) : std::nullopt;
    PostParts old = SplitPost(line);
    std::string poster;
    if (!AskCommandField("Name", pending ? pending->Poster : old.Poster, poster, static_cast<int>(PosterTruncateLength), 0)) return;
    SettleAfterAnswer();
    std::optional<DateAnswers> date = pending ? AskDateFrom(console, pending->Date) : AskDateFromToday(console);
    if (!date) return;
    ClearPromptRow(console);
    // The old text stands in for an empty answer only if the field can show it;
    // a text that cleans to nothing must be typed anew.
    const std::string& old_text = pending ? pending->Text : old.Text;
    bool keeps_text = PostTextUsable(old_text);
    std::optional<std::string> text = AskPostText(console, keeps_text ? old_text : "", keeps_text ? 0 : 1);
    if (!text) return;
    SettleAfterAnswer();
    SaveTypedPost(console, ReplaceChange(console.AutoMessages.List, number, PostLineOf(poster, *date, *text)),
                  {poster, *date, *text, line});
}
