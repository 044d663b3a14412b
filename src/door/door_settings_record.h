// The door's settings as a value: every number a 4-byte float, every text code
// page 437 bytes. All zero and empty at program start.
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

inline constexpr std::array<float, 7> DefaultColours{0, 15, 11, 9, 1, 15, 11};

inline constexpr const char* ConfigFileName = "BRIVELLE.CFG";
