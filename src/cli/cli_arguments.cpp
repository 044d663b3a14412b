#include "cli/cli_arguments.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <type_traits>
#include <variant>

#include "cli/cli_table.h"

namespace {

using Row = const CliCommand*;

Row NamedCommand(const CliCommand& command, const std::string& name) {
    for (Row below : CommandsBelow(command))
        if (CommandName(*below) == name) return below;
    return nullptr;
}

// "list, get, set or unset".
std::string CommandNames(const CliCommand& command) {
    std::vector<Row> commands = CommandsBelow(command);
    std::string names;
    for (size_t k = 0; k < commands.size(); ++k)
        names += (k == 0 ? "" : k + 1 == commands.size() ? " or " : ", ") + CommandName(*commands[k]);
    return names;
}

std::vector<const CliArgument*> Positionals(const CliCommand& command) {
    std::vector<const CliArgument*> positionals;
    for (const CliArgument& argument : command.Arguments)
        if (IsPositional(argument)) positionals.push_back(&argument);
    return positionals;
}

// An option as it may be written: its name, whether it takes a value, and its
// long name, by which a second use is recognised.
struct KnownOption {
    const CliArgument* Argument = nullptr;
    std::string Name;  // "-d", "--dir"
    bool TakesValue = false;
    std::string LongName;
    std::string TypeName;     // "DIR"
    std::string Description;  // "The door directory (default: the current one)"
};

void AddOption(const CliArgument& argument, std::vector<KnownOption>& options) {
    std::vector<std::string> names;
    std::string long_name;
    std::string all = argument.Names;
    for (size_t at = 0; at <= all.size();) {
        size_t comma = all.find(',', at);
        if (comma == std::string::npos) comma = all.size();
        names.push_back(all.substr(at, comma - at));
        if (long_name.empty() && names.back().rfind("--", 0) == 0) long_name = names.back();
        at = comma + 1;
    }
    for (const std::string& name : names)
        options.push_back({&argument, name, TakesValue(argument), long_name, argument.TypeName, argument.Description});
}

// The options a command takes itself: the help flag, the common ones and its own.
void AddOptions(const CliCommand& command, std::vector<KnownOption>& options) {
    AddOption(HelpArgument(), options);
    for (const CliArgument& argument : command.Arguments)
        if (IsParsersOwn(argument)) AddOption(argument, options);
    for (const CliArgument& argument : CommonArguments()) AddOption(argument, options);
    for (const CliArgument& argument : command.Arguments)
        if (!IsPositional(argument) && !IsParsersOwn(argument)) AddOption(argument, options);
}

// The options of a command and of the commands above it, which it passes on.
std::vector<KnownOption> OptionsAt(const std::vector<Row>& path) {
    std::vector<KnownOption> options;
    for (Row command : path) AddOptions(*command, options);
    return options;
}

const KnownOption* MatchOption(const std::vector<KnownOption>& options, const std::string& a, bool& attached);

// "config list, automsg list or check": the commands that take `a` as an option.
std::string OwnersText(const std::string& a) {
    std::vector<std::string> owners;
    for (const CliCommand& command : CommandTable()) {
        if (command.Path.empty()) continue;
        std::vector<KnownOption> own;
        AddOptions(command, own);
        bool attached = false;
        if (MatchOption(own, a, attached)) owners.push_back(command.Path);
    }
    std::string text;
    for (size_t k = 0; k < owners.size(); ++k)
        text += (k == 0 ? "" : k + 1 == owners.size() ? " or " : ", ") + owners[k];
    return text;
}

// The option an argument is, alone or with its value attached; `attached` then
// tells whether the value is in the argument itself.
const KnownOption* MatchOption(const std::vector<KnownOption>& options, const std::string& a, bool& attached) {
    for (const KnownOption& option : options) {
        attached = false;
        if (a == option.Name) return &option;
        if (!option.TakesValue || a.rfind(option.Name, 0) != 0) continue;
        bool is_long = option.Name[1] == '-';
        attached = true;
        if (is_long ? a[option.Name.size()] == '=' : a.size() > option.Name.size()) return &option;
    }
    attached = false;
    return nullptr;
}

std::string AttachedValue(const KnownOption& option, const std::string& a) {
    return a.substr(option.Name.size() + (option.Name[1] == '-' ? 1 : 0));
}

// A description of the help as part of a message: "the door directory".
std::string Described(std::string description) {
    if (!description.empty()) description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
    return description;
}

bool LooksLikeOption(const std::string& a) {
    size_t at = a.rfind("--", 0) == 0 ? 2 : 1;
    return a.size() > at && a[0] == '-' && std::isalpha(static_cast<unsigned char>(a[at]));
}

// "config set" of "bvconfig config set".
std::string CommandWords(const CliCommand& command) { return command.Path.empty() ? "bvconfig" : command.Path; }

// An unset variable in a loop must not mean the current directory.
constexpr const char* EmptyDirectory = "--dir: the door directory is empty";

// The words of `bvconfig help [COMMAND [ACTION]]` as the command and action
// whose help they ask for; false with the problem otherwise.
bool HelpPath(const std::vector<std::string>& words, std::vector<std::string>& path, std::vector<Row>& rows,
              UsageProblem& problem) {
    const CliCommand& program = CommandTable().front();
    Row at = &program;
    for (const std::string& word : words) {
        Row command = CommandsBelow(*at).empty() ? nullptr : NamedCommand(*at, word);
        if (!command) {
            problem.HelpFor = "bvconfig";
            for (const std::string& named : path) problem.HelpFor += " " + named;
            if (CommandsBelow(*at).empty())
                problem.Message = "help names a command and its action; '" + word + "' is neither";
            else if (at == &program)
                problem.Message = "help of an unknown command '" + word + "' (" + CommandNames(*at) + ")";
            else
                problem.Message = "help of an unknown action '" + word + "' of " + CommandName(*at) + " (" +
                                  CommandNames(*at) + ")";
            return false;
        }
        path.push_back(word);
        rows.push_back(command);
        at = command;
    }
    return true;
}

// The value of an argument into the input it fills, as the table binds it: a flag is set.
void Fill(const CliArgument& argument, const std::string& value, CliInput& input) {
    std::visit(
        [&](auto target) {
            using Target = decltype(target);
            if constexpr (std::is_same_v<Target, bool CliInput::*>) {
                input.*target = true;
            } else if constexpr (!std::is_same_v<Target, std::monostate>) {
                input.*target = value;
            }
        },
        argument.Target);
}

}  // namespace

UsageProblem ParseArguments(int argc, char** argv, std::vector<std::string>& arguments, NamedCommands& named,
                            CliInput& input) {
    named = NamedCommands{};
    arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Every command's options, gathered only for an argument the command's own do not match.
    std::vector<KnownOption> everywhere;
    auto is_option_elsewhere = [&](const std::string& a) {
        if (everywhere.empty())
            for (const CliCommand& command : CommandTable()) AddOptions(command, everywhere);
        bool attached = false;
        return MatchOption(everywhere, a, attached) != nullptr;
    };
    const CliCommand& program = CommandTable().front();
    std::vector<Row> path{&program};
    std::vector<KnownOption> options = OptionsAt(path);
    std::map<std::string, int> given;  // value options by long name
    size_t positionals = 0;
    bool values_only = false;
    bool asks_help = false;  // a help flag taken as one, not a value that reads "-h"
    auto problem = [&](std::string message) { return UsageProblem{std::move(message), CommandPathName(*path.back())}; };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string a = arguments[i];
        Row at = path.back();
        const bool has_actions = !CommandsBelow(*at).empty();
        if (!values_only) {
            if (a == "--") {
                if (has_actions) return problem("'--' goes after the action, before values that begin with '-'");
                values_only = true;
                continue;
            }
            bool attached = false;
            if (const KnownOption* option = MatchOption(options, a, attached)) {
                if (!option->TakesValue) {
                    // The help and the version are the parser's to print.
                    if (std::holds_alternative<std::monostate>(option->Argument->Target)) named.ParserPrints = true;
                    if (option->Argument == &HelpArgument()) asks_help = true;
                    Fill(*option->Argument, "", input);
                    continue;
                }
                std::string value;
                if (attached) {
                    value = AttachedValue(*option, a);
                } else if (i + 1 == arguments.size()) {
                    return problem(option->Name + " needs its " + option->TypeName + ": " + Described(option->Description));
                } else {
                    value = arguments[++i];
                }
                if (option->LongName == "--dir" && value.empty()) return problem(EmptyDirectory);
                if (++given[option->LongName] > 1) return problem(option->LongName + " is given twice; give it once");
                Fill(*option->Argument, value, input);
                continue;
            }
            if (!a.empty() && a[0] == '-' && is_option_elsewhere(a))
                return problem("'" + a + "' is no option of '" + CommandPathName(*path.back()) + "'; it follows " + OwnersText(a));
            if (LooksLikeOption(a)) return problem("unknown option '" + a + "' (a value that begins with '-' goes after '--')");
            if (a.size() > 1 && a[0] == '-' && !has_actions) {
                arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i), "--");
                ++i;
                values_only = true;
            }
        }
        if (has_actions) {
            // The command and its action are checked here, so a typo is named as one.
            if (at == &program && a == "help") {
                std::vector<std::string> words(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
                std::vector<std::string> help_path;
                UsageProblem help_problem;
                if (!HelpPath(words, help_path, path, help_problem)) return help_problem;
                arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
                arguments.insert(arguments.end(), help_path.begin(), help_path.end());
                arguments.push_back("--help");
                named.ParserPrints = asks_help = true;
                break;
            }
            Row command = NamedCommand(*at, a);
            if (!command) {
                if (at == &program) return problem("unknown command '" + a + "' (" + CommandNames(*at) + ")");
                return problem("unknown action '" + a + "' of " + CommandName(*at) + " (" + CommandNames(*at) + ")");
            }
            path.push_back(command);
            AddOptions(*command, options);  // those of the commands above it are there already
            continue;
        }
        std::vector<const CliArgument*> expected = Positionals(*at);
        if (++positionals > expected.size()) {
            std::string takes = expected.empty() ? "takes no argument" : "takes " + std::to_string(expected.size()) +
                                                                              (expected.size() == 1 ? " argument" : " arguments");
            return problem("'" + CommandWords(*path.back()) + "' " + takes + "; '" + a +
                           "' is one too many (a text with blanks goes in quotes)");
        }
        Fill(*expected[positionals - 1], a, input);
    }
    Row at = path.back();
    if (!asks_help && at != &program && !CommandsBelow(*at).empty())
        return problem(CommandName(*at) + " needs an action: " + CommandNames(*at));
    std::vector<const CliArgument*> expected = Positionals(*at);
    if (!asks_help && positionals < expected.size() && expected[positionals]->Presence == CliPresence::Required) {
        const CliArgument* missing = expected[positionals];
        return problem("'" + CommandWords(*path.back()) + "' needs " + missing->Names + ": " + Described(missing->Description));
    }
    std::reverse(arguments.begin(), arguments.end());
    named.Rows = path;
    return {};
}
