#include "app/startup.h"

#include "app/main_menu.h"
#include "bvconfig_version.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/exit_status.h"
#include "platform/program_end.h"
#include "platform/random.h"
#include "platform/text_screen.h"
#include "shell/built_in_data.h"
#include "shell/door_file_status.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "toolkit/screen_primitives.h"

namespace {

// With the closing mark this banner is 59 characters, so the title line is 76.
constexpr const char* TitleBanner = " - Local Setup & Maintenance Console for Brivelle Doors";

struct ListLoad {
    std::vector<std::string>* Items;
    int Size;
    int Step;
};

void ClearWholeScreen() {
    TextScreen& screen = Screen();
    int bottom = screen.BandBottom;
    SetScrollBand(1, screen.Rows);
    ClearBand();
    SetScrollBand(1, bottom);
    Locate(1, 1);
}

void ReadList(BuiltInReader& reader, int number, const ListLoad& list) {
    ColourText(std::string(1, Glyph::Block) + " Reading Data List #" + std::to_string(number) + " [          ]", 15, 11, 7,
               10, 0);
    int bar_column = CursorColumn() - 11;
    list.Items->assign(1, std::string());
    for (int i = 1; i <= list.Size; ++i) {
        list.Items->push_back(ReadBuiltInItem(reader));
        Locate(CursorRow(), bar_column);
        if (i % list.Step == 0) ProgressBar(i, list.Size, 10, 15, 11, 8, 0);
    }
}

}  // namespace

void StartUp(Console& console) {
    // The executable's own integrity self-check of the DOS original is not carried over.
    SetColours(8, 0);
    ClearWholeScreen();
    int columns = 0;
    int rows = 0;
    MeasureScreen(columns, rows, 1);
    console.ScreenRows = rows;
    console.RuleWidth = columns - 6;
    console.ProgramName = "BVCONFIG";
    console.ProgramVersion = BV_SHOWN_VERSION;
    std::string title = "\xC4\xAF> " + console.ProgramName + " v" + console.ProgramVersion + TitleBanner + " <\xAE\xC4";
    SweepText(console.Random, title, console.ScreenRows + 1, 8, 1);
    Locate(2, 1);
    SeedRandom(console.Random, SecondsSinceMidnight());

    BuiltInReader reader;
    for (int month = 1; month <= 12; ++month) console.MonthNames[static_cast<size_t>(month)] = ReadBuiltInItem(reader);
    // Each bar moves on at every fifth of its list.
    NameListsRecord& names = console.NameLists;
    const ListLoad lists[] = {{&names.FirstNames, static_cast<int>(FirstNameCount), static_cast<int>(FirstNameCount / 5)},
                              {&names.Surnames, static_cast<int>(SurnameCount), static_cast<int>(SurnameCount / 5)},
                              {&names.Taglines, static_cast<int>(TaglineCount), static_cast<int>(TaglineCount / 5)}};
    for (int k = 1; k <= 3; ++k) {
        ReadList(reader, k, lists[k - 1]);
        if (k < 3) PrintLineEnd();
    }
    // The settings last: a file that holds something says so on the status line first.
    if (DoorFileHasContent(ConfigFileName)) {
        ShowStatus("Reading BRIVELLE.CFG...", 10, 1);
        bool waited = false;
        DoorResult read = LoadDoorSettings(console, DoorWaitNotice(console, waited));
        // Without its settings the program could only save over another's; it ends.
        if (read.LockTimedOut)
            EndWithReport("bvconfig: cannot read " + read.File + ": " + DoorReasonText(read), ExitStatus::Locked);
        ShowDoorNote(console, read);
    }
}

void RunStartup(Console& console) {
    StartUp(console);
    MainMenu(console);
}

void RunStartup(const DoorRun& door) {
    // The console's one record, for the whole run.
    Console console;
    console.Door = door;
    RunStartup(console);
}
