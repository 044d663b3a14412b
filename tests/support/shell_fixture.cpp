/*
 * Puts the shared program state back to a known start before each test and removes the scratch
 * directory and file faults after it. The fixed random seed makes runs repeat.
 */
#include "support/shell_fixture.h"

#include "platform/file_faults_testing.h"
#include "platform/files.h"
#include "platform/random.h"
#include "shell/built_in_data.h"
#include "shell/frame.h"
#include "shell/shared_settings.h"
#include "shell/shared_state.h"

void ResetProgramState(const SimulationStart& start) {
    StartSimulation(start);
    Shared = SharedValues{};
    Shared.ScreenRows = start.Rows - 1;
    Shared.RuleWidth = 74;
    BuiltInReader reader;
    // One reader runs through the months and then the three lists, so their order and sizes must
    // stay in step with the data.
    for (int month = 1; month <= 12; ++month) Shared.MonthNames[static_cast<size_t>(month)] = ReadBuiltInItem(reader);
    auto fill = [&reader](std::vector<std::string>& list, int size) {
        // Entry 0 is an empty string and the names start at 1, so 290 first names make 291
        // entries.
        list.assign(1, std::string());
        for (int i = 0; i < size; ++i) list.push_back(ReadBuiltInItem(reader));
    };
    fill(Shared.NameLists.FirstNames, 290);
    fill(Shared.NameLists.Surnames, 390);
    fill(Shared.NameLists.Taglines, 215);
    SeedRandom(1);
    ClearFileFaults();
}

void ShellTest::SetUp() {
    Scratch = EnterScratchDirectory();
    ResetProgramState(Start);
}

void ShellTest::TearDown() {
    ClearFileFaults();
    LeaveScratchDirectory(Scratch);
}

void ShellTest::DrawStartingFrame() {
    ApplySettingDefaults();
    DrawFrame();
}
