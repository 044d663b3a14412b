// The configuration screen as the main menu opens it: defaults applied, the
// frame drawn, keys from a script.
#pragma once
#include <string_view>

#include "config/config_screen.h"
#include "support/golden.h"
#include "support/run_outcome.h"
#include "support/screen_checks.h"
#include "support/shell_fixture.h"

class ConfigTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        DrawStartingFrame();
    }
    // The screen from its first drawing, until it returns or waits for a key the script lacks.
    RunOutcome RunConfig(std::string_view keys) {
        ScriptKeys(keys);
        return RunScreen(TheConsole, ConfigScreen);
    }
    RunOutcome RunEditor(void (*editor)(Console&), std::string_view keys) {
        ScriptKeys(keys);
        return RunScreen(TheConsole, editor);
    }
};
