#include "automsg/automessage_commands.h"

#include "automsg/automessage_file.h"
#include "automsg/command_prompts.h"
#include "shell/frame.h"
#include "automsg/date_entry.h"
#include "platform/numeric_value.h"
#include "toolkit/field_editor.h"
#include "toolkit/screen_primitives.h"

namespace {

DateAnswers AskDateFromToday() {
    CalendarDay today = Today();
    return DateEntry(today.Month, today.Day, today.Year);
}

std::string PostLine(const std::string& poster, const DateAnswers& date, const std::string& text) {
    return poster + "~" + JoinedDate(date) + "~" + text;
}

}  // namespace

void AddAutoMessage() {
    StartCommand();
    std::string poster;
    EditField("Name", "UNKNOWN", poster, 40, 0);
    SettleAfterAnswer();
    DateAnswers date = AskDateFromToday();
    ClearPromptRow();
    std::string text;
    EditField("AutoMessage", "", text, 76, 1);
    SettleAfterAnswer();
    AutoMessageList.PendingNew = PostLine(poster, date, text);
    SaveAutoMessages();
}

// No confirmation: a number without a post deletes nothing, yet still saves.
void DeleteAutoMessage() {
    StartCommand();
    std::string answer;
    EditField("Delete AutoMessage Number", "", answer, 1, 0);
    AutoMessageList.ReplaceSlot = SingleValue(NumericValue(answer));
    AutoMessageList.PendingReplacement.clear();
    SaveAutoMessages();
}

void EditAutoMessage() {
    StartCommand();
    std::string answer;
    EditField("Edit AutoMessage Number", "", answer, 1, 0);
    float number = SingleValue(NumericValue(answer));
    AutoMessageList.ReplaceSlot = number;
    const std::string line = ShownSlotAt(number);
    if (line.empty()) {
        AutoMessageList.ReplaceSlot = 0;
        return;
    }
    ClearPromptRow();
    PostParts old = SplitPost(line);
    std::string poster;
    EditField("Name", old.Poster, poster, 40, 0);
    SettleAfterAnswer();
    DateAnswers date = AskDateFromToday();
    ClearPromptRow();
    // The old text stands in for an empty answer only if the field can show it;
    // a text that cleans to nothing must be typed anew, or the post would be pruned.
    bool keeps_text = !CleanedText(old.Text).empty();
    std::string text;
    EditField("AutoMessage", keeps_text ? old.Text : "", text, 76, keeps_text ? 0 : 1);
    SettleAfterAnswer();
    AutoMessageList.PendingReplacement = PostLine(poster, date, text);
    SaveAutoMessages();
}

PostParts SplitPost(const std::string& line) {
    PostParts parts;
    size_t poster_end = line.find('~');
    parts.Poster = line.substr(0, poster_end);
    if (poster_end == std::string::npos) return parts;
    std::string rest = line.substr(poster_end + 1);
    size_t date_end = rest.find('~');
    if (date_end == std::string::npos) return parts;
    parts.Date = rest.substr(0, date_end);
    parts.Text = rest.substr(date_end + 1, TextCut);
    return parts;
}
