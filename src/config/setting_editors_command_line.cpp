// The door's automatic command line, with the list of switches it may hold.
// The text is stored as typed; the door parses it.
#include "config/setting_editors.h"
#include "config/setting_editors_common.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "toolkit/screen_primitives.h"

// The heading and the switch list are drawn from row 5 down before the question is put, so they
// are on screen while it is open. AskSetting's result is dropped because there is no later step to
// skip; Esc leaves the stored text as it was.
void CommandLineEditor(Console& console) {
    ClearWorkArea(console);
    Locate(5, 1);
    ShowStatus("COMMANDS: (Slashes Optional) ", 10, 0);
    SetForeground(8);
    // Only the column is chosen here: the hint lands on the row where ShowStatus left the cursor.
    Locate(CursorRow(), 65);
    PrintText("(/HELP) (/?)");
    PrintLineEnd();
    SetForeground(15);
    // No column is passed, so the blanks inside each string do the aligning: they put the dash at
    // column 18 and continuation text at column 20. A new switch has to be padded the same way.
    PrintHelpLines({
        "  /ALARMx or /Ax - [x=1(Low) or 2(High)] Low/High pitched alarm is signaled",
        "                   locally on startup screen when Brivelle is executed.",
        " /DETAILx or /Dx - [x=0(Low) to 3(High)] Sets the default detail to the value",
        "                   of x.  Default: Automatic Level according to baud rate.",
        "   /FOSSIL or /F - Uses a fossil driver that was loaded in advance.",
        "   /HANDx or /Hx - [x=1(XON/XOFF), 2(CTS/RTS), or 3(XON/XOFF and CTS/RTS)]",
        "                   Selects HandShaking Option. Default: 0 as NO Handshaking.",
        "   /INFOx or /Ix - [x=33 to 99] Sets maximum number of dorinfoX.def files",
        "                   to be searched for. Default: 32 (Up to Dorinf32.Def)",
        "     /KEEP or /K - Keeps all door files in their orginal state.",
        "    /LOCAL or /L - Bypasses door file searching and enters LOCAL mode.",
        "   /MACROS or /M - Displays macros instead of status bar as default.",
        "     /RULE or /R - Disables Cussing to Illegal Post AutoMessage Scanning.",
        "   /RULEx or /Rx - [x=1(Cussing), 2(Name Calling), 3(Advertising), and/or",
        "                   4(Illegal Post)] Disables scanning types on AutoMessages.",
        "    /QUICK or /Q - Quickly loads/exits BRIVELLE without any delays.",
        "  /UNKNOWN or /U - Unknown Mode - Name and date of posted messages hidden.",
    });
    AskSetting(console, Setting("CL"), "Auto Command Line");
}
