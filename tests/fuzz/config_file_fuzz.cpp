// BRIVELLE.CFG of any bytes: the load keeps every text within its limit and
// printable, every number finite, the time limit whole and in range; and
// whatever was read survives a save and a fresh start unchanged.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shell/console_settings.h"

namespace {

void CheckText(const std::string& text, size_t limit, const char* what) {
    FuzzCheck(text.size() <= limit, what, text);
    for (char c : text) FuzzCheck(c >= 32 && c <= 126, "a setting text is printable", text);
}

// A text cut to its limit may end in a blank, and one whose control characters
// were removed may start with one; the file keeps neither end's blanks.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void CheckLoaded(const DoorSettingsRecord& s) {
    CheckText(s.AutoCommandLine, 127, "the command line keeps 127 characters");
    CheckText(s.ChatEntranceMessage, 71, "the entrance message keeps 71 characters");
    CheckText(s.TopicSentence, 69, "the topic keeps 69 characters");
    for (size_t k = 1; k <= 9; ++k) CheckText(s.MacroKeys[k], 70, "a macro keeps 70 characters");
    FuzzCheck(s.MacroKeys[0].empty(), "there is no macro 0");
    FuzzCheck(s.Colours[0] == 0, "there is no colour 0");
    bool finite = std::isfinite(s.MinimumAccessLevel) && std::isfinite(s.StartupDelay) && std::isfinite(s.TitleFont);
    for (float colour : s.Colours) finite = finite && std::isfinite(colour);
    FuzzCheck(finite, "every number is finite");
    float limit = s.MaximumTimeLimit;
    FuzzCheck(limit == 0 || (limit >= 120 && limit <= 60000 && limit == std::floor(limit)),
              "the time limit is whole and in range");
}

// Numbers at or below the line's condition are not written and come back as 0.
float Kept(float value, bool written) { return written ? value : 0; }

void CheckSurvives(const DoorSettingsRecord& before, const std::string& file) {
    const DoorSettingsRecord& after = FuzzConsole().DoorSettings;
    for (size_t k = 0; k <= 9; ++k)
        FuzzCheck(after.MacroKeys[k] == Trimmed(before.MacroKeys[k]), "the macros survive", file);
    FuzzCheck(after.TopicSentence == Trimmed(before.TopicSentence), "the topic survives", file);
    FuzzCheck(after.AutoCommandLine == Trimmed(before.AutoCommandLine), "the command line survives", file);
    FuzzCheck(after.ChatEntranceMessage == Trimmed(before.ChatEntranceMessage), "the entrance message survives", file);
    FuzzCheck(after.MinimumAccessLevel == Kept(before.MinimumAccessLevel, before.MinimumAccessLevel > 0),
              "the access level survives", file);
    FuzzCheck(after.StartupDelay ==
                  Kept(before.StartupDelay, before.StartupDelay > 3 && before.StartupDelay < 11),
              "the delay survives", file);
    FuzzCheck(after.TitleFont == Kept(before.TitleFont, before.TitleFont > 0), "the title font survives", file);
    FuzzCheck(after.Colours == before.Colours, "the colours survive", file);
    FuzzCheck(after.MaximumTimeLimit == before.MaximumTimeLimit, "the time limit survives", file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    EnterFuzzDirectory();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteWholeFile(ConfigFileName, bytes);

    // As at start-up: a fresh record, the file read, the defaults put in place.
    FuzzConsole().DoorSettings = DoorSettingsRecord{};
    LoadDoorSettings(FuzzConsole());
    CheckLoaded(FuzzConsole().DoorSettings);
    bool exists = false;
    ReadWholeFile(ConfigFileName, exists);
    FuzzCheck(exists == !bytes.empty(), "an empty file is deleted and no other is", bytes);
    ApplySettingDefaults(FuzzConsole());
    const DoorSettingsRecord before = FuzzConsole().DoorSettings;

    SaveDoorSettings(FuzzConsole());
    std::string saved = ReadWholeFile(ConfigFileName, exists);
    bool exact = false;
    std::vector<std::string> lines = SplitWrittenLines(saved, exact);
    FuzzCheck(exact && lines.size() <= 22, "the saved file is at most 22 CR LF lines", saved);
    FuzzCheck(StrayEntries(ConfigFileName).empty(), "no temporary file is left");

    FuzzConsole().DoorSettings = DoorSettingsRecord{};
    LoadDoorSettings(FuzzConsole());
    ApplySettingDefaults(FuzzConsole());
    CheckSurvives(before, saved);
    return 0;
}
