// Golden screens: the model as UTF-8 text plus a foreground and a background
// layer, kept under tests/golden/ and reviewed by eye when they change.
// BV_UPDATE_GOLDEN=1 (or a missing file) writes the file afresh.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"

::testing::AssertionResult MatchesGoldenScreen(const std::string& name);
