// The door's title font, chosen from samples of all three.
#include "config/setting_editors.h"
#include "config/setting_editors_common.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "toolkit/title_lettering.h"

// The prompt's range comes from the TT rule, but the three samples are fixed calls here, so a
// change to that range needs the samples changed too.
void TitleFontEditor(Console& console) {
    ClearWorkArea(console);
    Locate(5, 1);
    DrawFontSample(0, SettingLineColours(console));
    PrintLineEnd();
    DrawFontSample(1, SettingLineColours(console));
    PrintLineEnd();
    DrawFontSample(2, SettingLineColours(console));
    AskSetting(console, Setting("TT"), "Select Font for Title " + AcceptedRangeText(Setting("TT")));
}
