// The maximum time limit, with a chart of seconds, minutes and hours.
#include <string_view>

#include "config/setting_editors.h"
#include "config/setting_editors_common.h"
#include "platform/text_screen.h"
#include "shell/frame.h"

namespace {

// Each chart row is a call of its own because PrintHelpLines prints in the current colour. Column
// 1 is the default, so the blanks in the text do the aligning.
void ChartLine(int colour, std::string_view text) {
    SetForeground(colour);
    PrintHelpLines({text});
}

}  // namespace

void TimeLimitEditor(Console& console) {
    ClearWorkArea(console);
    Locate(5, 1);
    SetForeground(7);
    PrintHelpLines({
        "This setting will  limit the maximum time  a remote user will be able to use",
        "Brivelle.  This setting must be from  120 seconds to 60000 seconds.  If the",
        "user's door file indicates less than the  maximum time limit then their time",
        "will be adjusted according to the door file.  Default: 300 Seconds.",
        "",
        "Simple Time Conversion Chart: 1 Second = 1/60 Minutes = 1/3600 Hours",
        "",
    });
    // The corners stand over the bars on either side of 300, which boxes in the default. Each
    // column is one time in three units: 300 seconds are 300 / 60 = 5 minutes and 5 / 60 = .0833
    // hours. A different default needs the box moved here and in the last row.
    ChartLine(7, "               ┌───────┐");
    ChartLine(15, "Seconds:   120 │   300 │   600 │  1800 │  3600 │ 18000 │ 30000 │ 60000");
    ChartLine(11, "Minutes:     2 │     5 │    10 │    30 │    60 │   300 │   500 │  1000");
    ChartLine(3, "  Hours: .0333 │ .0833 │ .1666 │    .5 │     1 │     5 │ 8.333 │ 16.67");
    ChartLine(7, "         (Min) └Default┘                                         (Max)");
    AskSetting(console, Setting("MS"), "Maximum time in seconds " + AcceptedRangeText(Setting("MS")));
}
