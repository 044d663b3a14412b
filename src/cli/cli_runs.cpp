/*
 * Turns the input the parser filled into calls of the commands, and checks the values the parser
 * took as plain text. The Run functions pass on just the fields their command needs and return its
 * exit status. The Read functions return "" or the usage message, and two of them also store the
 * number they read. They must go first: without them RunAutomsgWatch and RunCheck would work with
 * the defaults of Interval and MostFindings, whatever was typed.
 */
#include "cli/cli_runs.h"

#include <unistd.h>

#include <cstdlib>

#include "cli/cli_commands.h"
#include "cli/cli_text.h"

int RunConfigList(const CliInput& input, CliStreams streams) { return ConfigList(input.Json, streams); }
int RunConfigGet(const CliInput& input, CliStreams streams) { return ConfigGet(input.Key, input.Stored, streams); }
int RunConfigSet(const CliInput& input, CliStreams streams) {
    return ConfigSet(input.Key, input.Value, input.Create, streams);
}
int RunConfigUnset(const CliInput& input, CliStreams streams) { return ConfigUnset(input.Key, input.Create, streams); }
int RunAutomsgList(const CliInput& input, CliStreams streams) { return AutomsgList(input.Json, streams); }

int RunAutomsgPost(const CliInput& input, CliStreams streams) {
    return AutomsgPost(PostRequest{input.Name, input.Date, input.Text, input.Create}, streams);
}

int RunAutomsgDelete(const CliInput& input, CliStreams streams) {
    return AutomsgDelete(DeleteRequest{input.Number, input.MustHold, input.MustHavePoster}, streams);
}

int RunAutomsgKill(const CliInput& input, CliStreams streams) { return AutomsgKill(input.Yes, streams); }

int RunAutomsgWatch(const CliInput& input, CliStreams streams) {
    return AutomsgWatch(WatchRequest{input.Json, input.Once, input.Interval, STDOUT_FILENO}, streams);
}

int RunCheck(const CliInput& input, CliStreams streams) { return CheckDoorFiles(input.Json, input.MostFindings, streams); }

// A look at the file between a tenth of a second and an hour apart.
std::string ReadWatchInterval(CliInput& input) {
    const std::string& text = input.IntervalText;
    // Digits and points alone keep out what strtod would also take: signs, exponents, hexadecimal,
    // "inf" and "nan".
    bool fine = !text.empty() && text.size() <= 12 && text.find_first_not_of("0123456789.") == std::string::npos;
    if (fine) {
        char* end = nullptr;
        input.Interval = std::strtod(text.c_str(), &end);
        // strtod stops at the second point of "1.2.3" and at once on ".", so the end must be the
        // end of the text.
        fine = *end == '\0' && input.Interval >= 0.1 && input.Interval <= 3600;
    }
    return fine ? "" : "--interval takes a number of seconds from 0.1 to 3600, not " + QuotedArgument(text);
}

// N of delete is a listing's number, one digit; anything else is no number at all.
std::string ReadPostNumber(CliInput& input) {
    const std::string& text = input.Number;
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') return "";
    return "N takes the number of a listed post, 1 to 9, not " + QuotedArgument(text);
}

std::string ReadMostFindings(CliInput& input) {
    const std::string& text = input.MostFindingsText;
    // Nine digits at most, so stoul can neither throw nor overflow: 999999999 fits even 32 bits.
    // An empty text would make it throw.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return "--max-findings takes a number of findings, 0 for all, not " + QuotedArgument(text);
    input.MostFindings = std::stoul(text);
    return "";
}
