/*
 * Makes the text that stands below a command's options in its help. HelpExamples puts the examples
 * first and the notes after them; for config set those notes come from SettingKeysHelp, which
 * wraps one entry for each row of the settings table. ExitStatusHelp gives the fixed closing text,
 * and SetUpParser registers both parts as footers.
 */
#include "cli/cli_help.h"

#include "door/settings_table.h"

namespace {

constexpr size_t HelpWidth = 79;

constexpr const char* ExitStatuses =
    "Exit status: 0 done; 1 a refused value or a finding of check; 2 a usage error;\n"
    "74 a file, the door directory or the output cannot be read or written;\n"
    "75 a door file stayed locked by another program past the wait.";

// `text` in lines of at most HelpWidth, the first after `head`, the others
// indented as far as `head` is long.
std::string Wrapped(const std::string& head, const std::string& text) {
    std::string out = head, line;
    size_t column = head.size();
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        // A column past the head means the line already holds a word, so a first word wider than
        // the line stays beside the head. At column 75 a word of three letters ends at 79 and
        // stays; one of four would end at 80 and wraps.
        if (column > head.size() && column + 1 + word.size() > HelpWidth) {
            out += "\n" + std::string(head.size(), ' ');
            column = head.size();
        } else if (column > head.size()) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        at = end + 1;
    }
    return out + "\n";
}

}  // namespace

std::string HelpExamples(const std::vector<const char*>& examples, const std::string& more) {
    std::string footer = examples.size() == 1 ? "Example:\n" : "Examples:\n";
    for (const char* example : examples) footer += std::string("  ") + example + "\n";
    if (!more.empty()) footer += "\n" + more + "\n";
    return footer;
}

std::string ExitStatusHelp() { return ExitStatuses; }

std::string SettingKeysHelp() {
    std::string help =
        "KEY is a file key, in either case, with or without its colon, or a name;\n"
        "each takes (an empty VALUE is refused: 'config unset KEY' gives the default):\n";
    for (const SettingRule& rule : SettingsTable()) {
        std::string key = std::string(rule.Key).substr(0, 2);
        std::string head = "  " + key + "  " + rule.Name;
        // MaximumTimeLimit makes a head of 22 characters and gets 5 spaces; a head of 27 or more
        // still gets one.
        head += std::string(head.size() < 27 ? 27 - head.size() : 1, ' ');
        help += Wrapped(head, AcceptedAnswers(rule));
    }
    // Drops the last line end, as HelpExamples adds its own after the notes.
    return help.substr(0, help.size() - 1);
}
