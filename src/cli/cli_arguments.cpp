#include "cli/cli_arguments.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

std::vector<const CLI::App*> Commands(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App*) { return true; });
}

const CLI::App* NamedCommand(const CLI::App& app, const std::string& name) {
    for (const CLI::App* command : Commands(app))
        if (command->get_name() == name) return command;
    return nullptr;
}

// "list, get, set or unset".
std::string CommandNames(const CLI::App& app) {
    std::vector<const CLI::App*> commands = Commands(app);
    std::string names;
    for (size_t k = 0; k < commands.size(); ++k)
        names += (k == 0 ? "" : k + 1 == commands.size() ? " or " : ", ") + commands[k]->get_name();
    return names;
}

std::vector<const CLI::Option*> Positionals(const CLI::App& app) {
    return app.get_options([](const CLI::Option* option) { return option->get_positional(); });
}

// An option as it may be written: its name, whether it takes a value, and its
// long name, by which a second use is recognised.
struct KnownOption {
    std::string Name;  // "-d", "--dir"
    bool TakesValue = false;
    std::string LongName;
    std::string TypeName;     // "DIR"
    std::string Description;  // "The door directory (default: the current one)"
};

void AddOptions(const CLI::App& app, std::vector<KnownOption>& options) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_positional()) continue;
        bool value = option->get_expected_min() > 0;
        std::string long_name = option->get_lnames().empty() ? "" : "--" + option->get_lnames().front();
        for (const std::string& name : option->get_snames())
            options.push_back({"-" + name, value, long_name, option->get_type_name(), option->get_description()});
        for (const std::string& name : option->get_lnames())
            options.push_back({"--" + name, value, long_name, option->get_type_name(), option->get_description()});
    }
}

// The options of a command and of the commands above it, which it passes on.
std::vector<KnownOption> OptionsAt(const std::vector<const CLI::App*>& path) {
    std::vector<KnownOption> options;
    for (const CLI::App* app : path) AddOptions(*app, options);
    return options;
}

void AddEveryOption(const CLI::App& app, std::vector<KnownOption>& options) {
    AddOptions(app, options);
    for (const CLI::App* command : Commands(app)) AddEveryOption(*command, options);
}

const KnownOption* MatchOption(const std::vector<KnownOption>& options, const std::string& a, bool& attached);

// "config list, automsg list or check": the commands below `app` that take `a` as an option.
void AddOwners(const CLI::App& app, const std::string& a, const std::string& above, std::vector<std::string>& owners) {
    for (const CLI::App* command : Commands(app)) {
        std::string name = above.empty() ? command->get_name() : above + " " + command->get_name();
        std::vector<KnownOption> own;
        AddOptions(*command, own);
        bool attached = false;
        if (MatchOption(own, a, attached)) owners.push_back(name);
        AddOwners(*command, a, name, owners);
    }
}

std::string OwnersText(const CLI::App& app, const std::string& a) {
    std::vector<std::string> owners;
    AddOwners(app, a, "", owners);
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

std::string PathName(const std::vector<const CLI::App*>& path) {
    std::string name;
    for (const CLI::App* app : path) name += (name.empty() ? "" : " ") + app->get_name();
    return name;
}

// "config set" of "bvconfig config set".
std::string CommandWords(const std::vector<const CLI::App*>& path) {
    std::string name = PathName(path);
    size_t space = name.find(' ');
    return space == std::string::npos ? name : name.substr(space + 1);
}

// An unset variable in a loop must not mean the current directory.
constexpr const char* EmptyDirectory = "--dir: the door directory is empty";

// The words of `bvconfig help [COMMAND [ACTION]]` as the command and action
// whose help they ask for; false with the problem otherwise.
bool HelpPath(const CLI::App& app, const std::vector<std::string>& words, std::vector<std::string>& path,
              UsageProblem& problem) {
    const CLI::App* at = &app;
    for (const std::string& word : words) {
        const CLI::App* command = Commands(*at).empty() ? nullptr : NamedCommand(*at, word);
        if (!command) {
            problem.HelpFor = "bvconfig";
            for (const std::string& named : path) problem.HelpFor += " " + named;
            if (Commands(*at).empty())
                problem.Message = "help names a command and its action; '" + word + "' is neither";
            else if (at == &app)
                problem.Message = "help of an unknown command '" + word + "' (" + CommandNames(*at) + ")";
            else
                problem.Message = "help of an unknown action '" + word + "' of " + at->get_name() + " (" +
                                  CommandNames(*at) + ")";
            return false;
        }
        path.push_back(word);
        at = command;
    }
    return true;
}

}  // namespace

UsageProblem ArgumentsForParser(const CLI::App& app, int argc, char** argv, std::vector<std::string>& arguments) {
    arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<KnownOption> everywhere;
    AddEveryOption(app, everywhere);
    std::vector<const CLI::App*> path{&app};
    std::vector<KnownOption> options = OptionsAt(path);
    std::map<std::string, int> given;  // value options by long name
    size_t positionals = 0;
    bool values_only = false;
    auto problem = [&](std::string message) { return UsageProblem{std::move(message), PathName(path)}; };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string a = arguments[i];
        const CLI::App* at = path.back();
        const bool has_actions = !Commands(*at).empty();
        if (!values_only) {
            if (a == "--") {
                if (has_actions) return problem("'--' goes after the action, before values that begin with '-'");
                values_only = true;
                continue;
            }
            bool attached = false;
            if (const KnownOption* option = MatchOption(options, a, attached)) {
                if (!option->TakesValue) continue;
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
                continue;
            }
            if (MatchOption(everywhere, a, attached))
                return problem("'" + a + "' is no option of '" + PathName(path) + "'; it follows " + OwnersText(app, a));
            if (LooksLikeOption(a)) return problem("unknown option '" + a + "' (a value that begins with '-' goes after '--')");
            if (a.size() > 1 && a[0] == '-' && !has_actions) {
                arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i), "--");
                ++i;
                values_only = true;
            }
        }
        if (has_actions) {
            // The command and its action are checked here, so a typo is named as one.
            if (at == &app && a == "help") {
                std::vector<std::string> words(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
                std::vector<std::string> help_path;
                UsageProblem help_problem;
                if (!HelpPath(app, words, help_path, help_problem)) return help_problem;
                arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
                arguments.insert(arguments.end(), help_path.begin(), help_path.end());
                arguments.push_back("--help");
                break;
            }
            const CLI::App* command = NamedCommand(*at, a);
            if (!command) {
                if (at == &app) return problem("unknown command '" + a + "' (" + CommandNames(*at) + ")");
                return problem("unknown action '" + a + "' of " + at->get_name() + " (" + CommandNames(*at) + ")");
            }
            path.push_back(command);
            options = OptionsAt(path);
            continue;
        }
        std::vector<const CLI::Option*> expected = Positionals(*at);
        if (++positionals > expected.size()) {
            std::string takes = expected.empty() ? "takes no argument" : "takes " + std::to_string(expected.size()) +
                                                                              (expected.size() == 1 ? " argument" : " arguments");
            return problem("'" + CommandWords(path) + "' " + takes + "; '" + a +
                           "' is one too many (a text with blanks goes in quotes)");
        }
    }
    const CLI::App* at = path.back();
    bool asks_help = std::find(arguments.begin(), arguments.end(), "--help") != arguments.end() ||
                     std::find(arguments.begin(), arguments.end(), "-h") != arguments.end();
    if (!asks_help && at != &app && !Commands(*at).empty())
        return problem(at->get_name() + " needs an action: " + CommandNames(*at));
    std::vector<const CLI::Option*> expected = Positionals(*at);
    if (!asks_help && positionals < expected.size() && expected[positionals]->get_required()) {
        const CLI::Option* missing = expected[positionals];
        return problem("'" + CommandWords(path) + "' needs " + missing->get_name() + ": " + Described(missing->get_description()));
    }
    std::reverse(arguments.begin(), arguments.end());
    return {};
}

std::string ParsedCommandPath(CLI::App& app) {
    std::string path = app.get_name();
    for (CLI::App* at = &app; !at->get_subcommands().empty();) {
        at = at->get_subcommands().front();
        path += " " + at->get_name();
    }
    return path;
}
