// The door's title font, chosen from samples of all three.
#include "config/setting_editors.h"
#include "config/setting_editors_common.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "toolkit/title_lettering.h"

void TitleFontEditor() {
    ClearWorkArea();
    Locate(5, 1);
    DrawFontSample(0, SettingLineColours());
    PrintLineEnd();
    DrawFontSample(1, SettingLineColours());
    PrintLineEnd();
    DrawFontSample(2, SettingLineColours());
    AskSetting(Setting("TT"), "Select Font for Title " + AcceptedRangeText(Setting("TT")));
}
