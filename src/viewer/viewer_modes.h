// The keys that switch the viewer's way of advancing, and the page-end wait.
#pragma once
#include <string>

#include "shell/console.h"

enum class ViewMode { Normal, Auto, Next, End };

// The way of advancing, its label on the status line, and the lines left on the page.
struct ViewerPace {
    ViewMode Mode = ViewMode::Normal;
    std::string ModeLabel;
    int PageLinesLeft = 0;
};

// What a key did to the pace.
enum class ModeKey {
    None,     // no key waited
    Escape,   // ends the viewing
    Taken,    // read, and the status stays as it is
    Switched  // read, and the status is to be refreshed for it
};

// Takes at most one waiting key without waiting; N is a key only with a keyword (`next_offered`).
ModeKey TakeModeKey(ViewerPace& pace, bool next_offered);
// A line holding the keyword ends a Next run there.
void StopNextRun(ViewerPace& pace);
// At a page end: one second in Auto, else until a key; the key stays unread.
void WaitAtPageEnd(const Console& console, ViewerPace& pace);
