// Test hook of the file system's description; only tests include this.
#pragma once
#include <string>

// Tests read a mount table of their own in place of /proc/self/mountinfo ("" for that again).
void SetMountTableForTests(const std::string& path);
