// The texts of the command line's help: an example for every command, the
// setting keys with what each takes, and the exit statuses.
#pragma once
#include <string>
#include <vector>

// The footer of a command's help: its examples, `more` below them, and the exit statuses.
std::string HelpFooter(const std::vector<const char*>& examples, const std::string& more = "");

// Every setting key with its name and what `config set` takes for it.
std::string SettingKeysHelp();
