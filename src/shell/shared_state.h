// The values every screen shares, set once at start-up.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "bvconfig_version.h"

struct NameListsRecord {
    // Indexed from 1 like the DOS tables; entry 0 is unused.
    std::vector<std::string> FirstNames;
    std::vector<std::string> Surnames;
    std::vector<std::string> Taglines;
};

struct SharedValues {
    std::string ProgramName = "BVCONFIG";
    std::string ProgramVersion = BV_SHOWN_VERSION;  // "1.O": ends in the letter O, not a zero
    int ScreenRows = 24;                 // last row of the scrolling area
    int RuleWidth = 74;                  // screen columns minus 6
    // The configuration screen's last key: empty during start-up, "L" during a
    // reload, "C" after the colour editor.
    std::string ConfigKey;
    std::array<std::string, 13> MonthNames;  // 1 to 12
    NameListsRecord NameLists;
};

extern SharedValues Shared;

// The column just past the right edge, to which rows are blanked.
inline int RightEdge() { return Shared.RuleWidth + 7; }
