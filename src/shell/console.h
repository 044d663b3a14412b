// The console's run in one record, made at start-up and handed to the screens
// and editors that use it: the values every screen shares (most set once at
// start-up), the door settings in use, the menu key wait's, and what the
// automessage editor and the configuration screen keep between their calls.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "bvconfig_version.h"
#include "door/automessage_listing.h"
#include "door/config_file.h"
#include "door/door_file_stamp.h"
#include "door/door_run.h"
#include "door/door_settings_record.h"
#include "platform/change_watch.h"
#include "platform/random.h"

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

// A date as typed at Add or Edit.
struct DateAnswers {
    std::string Month;  // two characters
    std::string Day;    // two characters
    std::string Year;   // as typed
};

// A post typed at Add or Edit whose save the file refused (no lock in time, no
// space, no right): the next Add, or the next Edit of the same post, offers it
// as its defaults, so Enter through the prompts saves it.
struct TypedPost {
    std::string Poster;
    DateAnswers Date;
    std::string Text;
    std::string EditedLine;  // the line of the post edited; "" for an Add
};

// A text the automessage editor put on the status row.
struct StatusText {
    std::string Text;  // "" when none
    int Colour = 0;
};

// What the last listing showed and what the automessage editor knows beside
// it. Nothing else of the editor outlives a call.
struct AutoMessageStateRecord {
    AutoMessageListing List;  // what the last listing showed
    // A change that could not be written leaves the listing as it was on
    // screen: the file would only be locked again, or unreadable.
    bool ListingUnchanged = false;
    StatusText Shown;       // the editor's own text on the status row
    StatusText BeforeWait;  // the text a lock wait covered, to come back after it
    bool TypedPostPending = false;
    TypedPost PendingPost;
    DoorFileStamp Listed;  // the file as the listing read it, to see another program's change
};

// The configuration screen's last reading of BRIVELLE.CFG while it waits for a key.
struct ConfigFileFollowState {
    DoorFileStamp Seen;            // the file at the last look that read it
    bool Read = false;             // OnDisk holds what that look read
    DoorSettingsRecord OnDisk;
    bool NoticeShown = false;      // the status row holds the screen's notice
};

struct Console {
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
    AutoMessageStateRecord AutoMessages;
    ConfigFileFollowState ConfigFollow;
    RandomGenerator Random;  // the shared one: start-up and every frame rule seed it
    DoorRun Door;            // how the door-file transactions go, as the command line set it
    ChangeWatch Watch;       // wakes the menu wait of a screen that follows a door file
};

// The column just past the right edge, to which rows are blanked.
inline int RightEdge(const Console& console) { return console.RuleWidth + 7; }
