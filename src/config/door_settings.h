// BRIVELLE.CFG and its in-memory record: one "KEY:value" line per setting that
// differs from its default.
#pragma once
#include <array>
#include <string>

struct DoorSettingsRecord {
    float MinimumAccessLevel = 0;
    std::array<float, 7> Colours{};  // 1 to 6: endpoints, sub-endpoints, mix 1, mix 2, chat local, chat remote
    float StartupDelay = 0;
    std::array<std::string, 10> MacroKeys;  // 1 to 9, for F1 to F9
    float MaximumTimeLimit = 0;
    std::string ChatEntranceMessage;
    std::string TopicSentence;
    float TitleFont = 0;
    std::string AutoCommandLine;
};

extern DoorSettingsRecord DoorSettings;

inline constexpr std::array<float, 7> DefaultColours{0, 15, 11, 9, 1, 15, 11};

inline constexpr const char* ConfigFileName = "BRIVELLE.CFG";

void LoadDoorSettings();
void SaveDoorSettings();
void ApplySettingDefaults();
// A setting colour as the whole colour number the console takes.
int ColourNumber(float colour);
// Colours[index] of DoorSettings as a console colour.
int LineColour(int index);

// Shortest text of the float with at most 7 significant digits: 600, .5, -2.5, 2E+09.
std::string NumberText(float value);
