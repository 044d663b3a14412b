// The texts of the command line's help: an example for every command, the
// setting keys with what each takes, and the exit statuses.
#pragma once
#include <string>
#include <vector>

// The footer of a command's help is its examples with `more` below them, a line
// end, and the exit statuses.
std::string HelpExamples(const std::vector<const char*>& examples, const std::string& more = "");
std::string ExitStatusHelp();

// Every setting key with its name and what `config set` takes for it.
std::string SettingKeysHelp();
