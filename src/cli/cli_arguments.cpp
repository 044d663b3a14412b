#include "cli/cli_arguments.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <type_traits>
#include <variant>

#include "cli/cli_table.h"

namespace {

using Row = const CliCommand*;

// Looks only one level down and wants the whole name: abbreviations do not match, and an unknown
// name gives null.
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

// The pointers lead into the command's own argument list and keep its order, by which a missing
// value is named later.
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
    // Each spelling gets an entry of its own; LongName is what ties the spellings of one option
    // together.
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
    // MatchOption returns the first entry that fits, so the order of these steps decides if two
    // options share a name.
    AddOption(HelpArgument(), options);
    for (const CliArgument& argument : command.Arguments)
        if (IsParsersOwn(argument)) AddOption(argument, options);
    for (const CliArgument& argument : CommonArguments()) AddOption(argument, options);
    for (const CliArgument& argument : command.Arguments)
        if (!IsPositional(argument) && !IsParsersOwn(argument)) AddOption(argument, options);
}

// The options of a command and of the commands above it, which it passes on.
std::vector<KnownOption> OptionsAt(const std::vector<Row>& path) {
    // The help flag and the common options come in once for each level of the path. The repeats do
    // no harm, as the first match is taken.
    std::vector<KnownOption> options;
    for (Row command : path) AddOptions(*command, options);
    return options;
}

// Declared ahead because OwnersText needs it.
const KnownOption* MatchOption(const std::vector<KnownOption>& options, const std::string& a, bool& attached);

// "config list, automsg list or check": the commands that take `a` as an option.
std::string OwnersText(const std::string& a) {
    std::vector<std::string> owners;
    for (const CliCommand& command : CommandTable()) {
        // The row with an empty path is the program itself, which has no command name to show.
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
        // Reset for each option, since an earlier one that shared only its beginning may have set
        // it.
        attached = false;
        if (a == option.Name) return &option;
        // A flag matches only when written exactly; text attached to it makes it another word.
        if (!option.TakesValue || a.rfind(option.Name, 0) != 0) continue;
        bool is_long = option.Name[1] == '-';
        attached = true;
        // A long name needs "=" after it, so "--dir=x" matches and "--dirx" does not; a short one
        // takes the rest as its value, as in "-dx". The equal case has returned above, so the long
        // name's index is inside the word.
        if (is_long ? a[option.Name.size()] == '=' : a.size() > option.Name.size()) return &option;
    }
    attached = false;
    return nullptr;
}

// Expects an argument that MatchOption found attached. "--dir=x" loses six characters and "-dx"
// two, both leaving "x"; "--dir=" leaves an empty value.
std::string AttachedValue(const KnownOption& option, const std::string& a) {
    return a.substr(option.Name.size() + (option.Name[1] == '-' ? 1 : 0));
}

// A description of the help as part of a message: "the door directory".
std::string Described(std::string description) {
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // may hold.
    if (!description.empty()) description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
    return description;
}

// True for "-x" and "--name", false for "-5", "-" and "--". The size is tested first, so a[at] is
// there to be read.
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

// The parse under way: where it is in the command table and what it has read.
struct Parse {
    std::vector<std::string>& Arguments;
    NamedCommands& Named;
    CliInput& Input;
    std::vector<Row> Path;                  // the program's row, then the commands named
    std::vector<KnownOption> Options{};     // those the commands of Path take
    std::vector<KnownOption> Everywhere{};  // every command's, gathered only when first asked
    std::map<std::string, int> Given{};     // value options by long name
    size_t Positionals = 0;                 // values read
    bool ValuesOnly = false;                // after "--"
    bool AsksHelp = false;                  // a help flag taken as one, not a value that reads "-h"
    UsageProblem Problem{};                 // the usage error that ended the parse
};

// What a step made of the argument it was given.
enum class Step {
    Taken,     // read: on to the next argument
    Passed,    // not this step's: the next step looks at it
    Failed,    // a usage error, in the parse's Problem
    Finished,  // the arguments left were read with it (help's words)
};

Step Fails(Parse& parse, std::string message) {
    parse.Problem = {std::move(message), CommandPathName(*parse.Path.back())};
    return Step::Failed;
}

bool HasActions(const Parse& parse) { return !CommandsBelow(*parse.Path.back()).empty(); }

bool IsOptionElsewhere(Parse& parse, const std::string& a) {
    if (parse.Everywhere.empty())
        for (const CliCommand& command : CommandTable()) AddOptions(command, parse.Everywhere);
    bool attached = false;
    return MatchOption(parse.Everywhere, a, attached) != nullptr;
}

Step TakeFlag(Parse& parse, const KnownOption& option) {
    // The help and the version are the parser's to print.
    if (std::holds_alternative<std::monostate>(option.Argument->Target)) parse.Named.ParserPrints = true;
    if (option.Argument == &HelpArgument()) parse.AsksHelp = true;
    Fill(*option.Argument, "", parse.Input);
    return Step::Taken;
}

// An option with its value, attached or the next argument; `i` then moves past it.
Step TakeValueOption(Parse& parse, const KnownOption& option, bool attached, size_t& i) {
    std::string value;
    if (attached) {
        value = AttachedValue(option, parse.Arguments[i]);
    } else if (i + 1 == parse.Arguments.size()) {
        return Fails(parse, option.Name + " needs its " + option.TypeName + ": " + Described(option.Description));
    } else {
        value = parse.Arguments[++i];
    }
    if (option.LongName == "--dir" && value.empty()) return Fails(parse, EmptyDirectory);
    if (++parse.Given[option.LongName] > 1) return Fails(parse, option.LongName + " is given twice; give it once");
    Fill(*option.Argument, value, parse.Input);
    return Step::Taken;
}

// "--", an option, or a value that begins with "-": before "--", every argument
// is looked at here first.
Step TakeOption(Parse& parse, size_t& i) {
    const std::string a = parse.Arguments[i];
    const bool has_actions = HasActions(parse);
    if (a == "--") {
        if (has_actions) return Fails(parse, "'--' goes after the action, before values that begin with '-'");
        parse.ValuesOnly = true;
        return Step::Taken;
    }
    bool attached = false;
    if (const KnownOption* option = MatchOption(parse.Options, a, attached))
        return option->TakesValue ? TakeValueOption(parse, *option, attached, i) : TakeFlag(parse, *option);
    if (!a.empty() && a[0] == '-' && IsOptionElsewhere(parse, a))
        return Fails(parse, "'" + a + "' is no option of '" + CommandPathName(*parse.Path.back()) + "'; it follows " +
                                OwnersText(a));
    if (LooksLikeOption(a)) return Fails(parse, "unknown option '" + a + "' (a value that begins with '-' goes after '--')");
    if (a.size() > 1 && a[0] == '-' && !has_actions) {
        // CLI11 would take it for an option when it prints the help.
        parse.Arguments.insert(parse.Arguments.begin() + static_cast<std::ptrdiff_t>(i), "--");
        ++i;
        parse.ValuesOnly = true;
    }
    return Step::Passed;
}

// `bvconfig help [COMMAND [ACTION]]` as the arguments CLI11 prints that help for.
Step TakeHelpWords(Parse& parse, size_t i) {
    std::vector<std::string>& arguments = parse.Arguments;
    std::vector<std::string> words(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
    std::vector<std::string> help_path;
    if (!HelpPath(words, help_path, parse.Path, parse.Problem)) return Step::Failed;
    arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
    arguments.insert(arguments.end(), help_path.begin(), help_path.end());
    arguments.push_back("--help");
    parse.Named.ParserPrints = parse.AsksHelp = true;
    return Step::Finished;
}

// The command and its action are checked here, so a typo is named as one.
Step TakeCommandWord(Parse& parse, size_t i) {
    const std::string a = parse.Arguments[i];
    Row at = parse.Path.back();
    const bool at_program = at == &CommandTable().front();
    if (at_program && a == "help") return TakeHelpWords(parse, i);
    Row command = NamedCommand(*at, a);
    if (!command) {
        if (at_program) return Fails(parse, "unknown command '" + a + "' (" + CommandNames(*at) + ")");
        return Fails(parse, "unknown action '" + a + "' of " + CommandName(*at) + " (" + CommandNames(*at) + ")");
    }
    parse.Path.push_back(command);
    AddOptions(*command, parse.Options);  // those of the commands above it are there already
    return Step::Taken;
}

Step TakeValue(Parse& parse, size_t i) {
    const CliCommand& command = *parse.Path.back();
    std::vector<const CliArgument*> expected = Positionals(command);
    if (++parse.Positionals > expected.size()) {
        std::string takes = expected.empty() ? "takes no argument"
                                             : "takes " + std::to_string(expected.size()) +
                                                   (expected.size() == 1 ? " argument" : " arguments");
        return Fails(parse, "'" + CommandWords(command) + "' " + takes + "; '" + parse.Arguments[i] +
                                "' is one too many (a text with blanks goes in quotes)");
    }
    Fill(*expected[parse.Positionals - 1], parse.Arguments[i], parse.Input);
    return Step::Taken;
}

// Once every argument is read: an action and the values the command needs are
// there, unless only its help is asked for. False with the problem in the parse.
bool IsComplete(Parse& parse) {
    const CliCommand& command = *parse.Path.back();
    if (parse.AsksHelp) return true;
    if (&command != &CommandTable().front() && HasActions(parse)) {
        Fails(parse, CommandName(command) + " needs an action: " + CommandNames(command));
        return false;
    }
    std::vector<const CliArgument*> expected = Positionals(command);
    if (parse.Positionals < expected.size() && expected[parse.Positionals]->Presence == CliPresence::Required) {
        const CliArgument* missing = expected[parse.Positionals];
        Fails(parse, "'" + CommandWords(command) + "' needs " + missing->Names + ": " + Described(missing->Description));
        return false;
    }
    return true;
}

}  // namespace

UsageProblem ParseArguments(int argc, char** argv, std::vector<std::string>& arguments, NamedCommands& named,
                            CliInput& input) {
    named = NamedCommands{};
    arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    Parse parse{.Arguments = arguments, .Named = named, .Input = input, .Path = {&CommandTable().front()}};
    parse.Options = OptionsAt(parse.Path);
    for (size_t i = 0; i < arguments.size(); ++i) {
        Step step = parse.ValuesOnly ? Step::Passed : TakeOption(parse, i);
        if (step == Step::Passed) step = HasActions(parse) ? TakeCommandWord(parse, i) : TakeValue(parse, i);
        if (step == Step::Failed) return parse.Problem;
        if (step == Step::Finished) break;
    }
    if (!IsComplete(parse)) return parse.Problem;
    std::reverse(arguments.begin(), arguments.end());
    named.Rows = parse.Path;
    return {};
}
