/*
 * Builds the state a screen test starts from: SetUp enters a scratch directory, then
 * ResetProgramState replaces the simulation and the console; DrawStartingFrame is a separate call
 * for tests that need the frame.
 */
#include "support/shell_fixture.h"

#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/random.h"
#include "shell/built_in_data.h"
#include "shell/frame.h"
#include "shell/console_settings.h"

Console StartingConsole(int rows) {
    Console console;
    console.ScreenRows = rows - 1;
    console.RuleWidth = 74;
    BuiltInReader reader;
    // The reader moves on with each item, so the order of reads must stay: months, first names,
    // surnames, taglines.
    for (int month = 1; month <= 12; ++month) console.MonthNames[static_cast<size_t>(month)] = ReadBuiltInItem(reader);
    auto fill = [&reader](std::vector<std::string>& list, int size) {
        // An empty entry 0 makes the lists count from 1; 290 names give 291 elements.
        list.assign(1, std::string());
        for (int i = 0; i < size; ++i) list.push_back(ReadBuiltInItem(reader));
    };
    fill(console.NameLists.FirstNames, 290);
    fill(console.NameLists.Surnames, 390);
    fill(console.NameLists.Taglines, 215);
    return console;
}

void ResetProgramState(std::optional<SimulatedPlatform>& simulated, Console& console, const SimulationStart& start) {
    simulated.reset();
    simulated.emplace(start);
    console = StartingConsole(start.Rows);
    // A fixed seed makes random draws repeat from test to test.
    SeedRandom(console.Random, 1);
    ClearFileFaults();
}

RunOutcome RunScreen(Console& console, void (*screen)(Console&)) {
    return RunRoutine([&console, screen] { screen(console); });
}

void ShellTest::SetUp() {
    Scratch = EnterScratchDirectory();
    ResetProgramState(TheConsole, Start);
}

void ShellTest::TearDown() {
    LeaveScratchDirectory(Scratch);
}

void ShellTest::DrawStartingFrame() {
    ApplySettingDefaults(TheConsole);
    DrawFrame(TheConsole);
}
