// The shell's state in one record: the values every screen shares (most set
// once at start-up), the door settings in use, the menu key wait's.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "bvconfig_version.h"
#include "door/config_file.h"
#include "door/door_settings_record.h"

struct NameListsRecord {
    // Indexed from 1 like the DOS tables; entry 0 is unused.
    std::vector<std::string> FirstNames;
    std::vector<std::string> Surnames;
    std::vector<std::string> Taglines;
};

struct MenuWaitState {
    std::string MenuKey;      // the main menu's last key, upper case
    int IdleSeconds = 0;      // seconds counted in the current key wait
    std::string LastClock;    // hh:mm:ss of the last counted second
};

struct SharedValues {
    std::string ProgramName = "BVCONFIG";
    std::string ProgramVersion = BV_SHOWN_VERSION;  // "1.O": ends in the letter O, not a zero
    int ScreenRows = 24;                 // last row of the scrolling area
    int RuleWidth = 74;                  // screen columns minus 6
    std::array<std::string, 13> MonthNames;  // 1 to 12
    NameListsRecord NameLists;
    // The door settings every screen reads, and what their last load or save saw.
    DoorSettingsRecord DoorSettings;
    LoadedConfig DoorSettingsLoaded;
    MenuWaitState MenuWait;
    bool DoorStatusShown = false;  // a door file's status stands on the status row
};

extern SharedValues Shared;

// The column just past the right edge, to which rows are blanked.
inline int RightEdge() { return Shared.RuleWidth + 7; }
