// Golden screens: the model as UTF-8 text plus a foreground and a background
// layer, kept under tests/golden/ and reviewed by eye when they change.
// A missing golden file fails its test; the files are written only on request:
// BV_UPDATE_GOLDEN=1 (`make golden`) writes each one afresh and passes.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"

// The screen model against tests/golden/NAME.screen.
::testing::AssertionResult MatchesGoldenScreen(const std::string& name);
// The same against DIRECTORY/NAME.screen.
::testing::AssertionResult MatchesGoldenScreenIn(const std::string& directory, const std::string& name);
