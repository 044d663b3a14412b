#include "cli/cli_app.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>

#include "cli/cli_commands.h"
#include "platform/system_clock.h"

namespace {

constexpr const char* Description =
    "bvconfig is the sysop console of the Brivelle BBS door. Without a command it\n"
    "opens the console on the door files of the door directory (the current\n"
    "directory unless -d names another) in an 80x25 colour text screen:\n"
    "\n"
    "  BRIVELLE.CFG  the door's configuration, edited and saved on request\n"
    "  BRIVELLE.DAT  the automessages, listed, added, edited and deleted\n"
    "  BRIVELLE.LOG  the automessage backlog, viewed\n"
    "  BRIVELLE.MSG  the sysop messages, viewed\n"
    "\n"
    "Keys of the main menu:\n"
    "  A       automessage editor\n"
    "  C       configuration\n"
    "  V       view files\n"
    "  Q, Esc  quit\n"
    "\n"
    "The console ends by itself after 120 seconds without a key on a menu.\n"
    "With NO_COLOR set (not empty) it draws without colours, bright ones in bold.\n"
    "The commands work on the same files for scripts, under the same locks.";

constexpr const char* ExitStatuses =
    "Exit status: 0 done; 1 a refused value, a finding of check or a file error;\n"
    "2 a usage error; 75 a door file stayed locked by another program.";

// The door directory becomes the current one, for the commands and the console alike.
bool EnterDirectory(const std::string& directory, std::ostream& err) {
    if (directory.empty() || chdir(directory.c_str()) == 0) return true;
    PrintMessage(err, directory + ": " + std::strerror(errno));
    return false;
}

// The options and commands as the parser defines them, for a look at the
// arguments before it sees them.
struct KnownOption {
    std::string Name;  // "-d", "--dir"
    bool TakesValue = false;
};

std::vector<const CLI::App*> Commands(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App*) { return true; });
}

void CollectOptions(const CLI::App& app, std::vector<KnownOption>& options) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_positional()) continue;
        bool value = option->get_expected_min() > 0;
        for (const std::string& name : option->get_snames()) options.push_back({"-" + name, value});
        for (const std::string& name : option->get_lnames()) options.push_back({"--" + name, value});
    }
    for (const CLI::App* command : Commands(app)) CollectOptions(*command, options);
}

// Whether an argument is one of the options, alone or with its value attached.
bool IsOption(const std::vector<KnownOption>& options, const std::string& a) {
    for (const KnownOption& option : options) {
        if (a == option.Name) return true;
        if (!option.TakesValue || a.rfind(option.Name, 0) != 0) continue;
        bool is_long = option.Name[1] == '-';
        if (is_long ? a[option.Name.size()] == '=' : a.size() > option.Name.size()) return true;
    }
    return false;
}

bool TakesValue(const std::vector<KnownOption>& options, const std::string& a) {
    for (const KnownOption& option : options)
        if (a == option.Name) return option.TakesValue;
    return false;
}

// "list, get, set, unset" or, with `last`, "config, automsg or check".
std::string CommandNames(const CLI::App& app, const char* last = ", ") {
    std::vector<const CLI::App*> commands = Commands(app);
    std::string names;
    for (size_t k = 0; k < commands.size(); ++k)
        names += (k == 0 ? "" : k + 1 == commands.size() ? last : ", ") + commands[k]->get_name();
    return names;
}

const CLI::App* NamedCommand(const CLI::App& app, const std::string& name) {
    for (const CLI::App* command : Commands(app))
        if (command->get_name() == name) return command;
    return nullptr;
}

// An unset variable in a loop must not mean the current directory.
constexpr const char* EmptyDirectory = "--dir: the door directory is empty";

bool LooksLikeOption(const std::string& a) {
    size_t at = a.rfind("--", 0) == 0 ? 2 : 1;
    return a.size() > at && a[0] == '-' && std::isalpha(static_cast<unsigned char>(a[at]));
}

// The arguments for the parser, last first as it takes them. A value that
// begins with "-" but no letter (a negative number such as -.5, a macro
// "-> hi <-") is no option: a "--" before it makes it, and what follows,
// values. "" when they are fine, else the usage error found in them.
std::string ArgumentsForParser(const CLI::App& app, int argc, char** argv, std::vector<std::string>& arguments) {
    arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<KnownOption> options;
    CollectOptions(app, options);
    const CLI::App* command = nullptr;
    size_t words_seen = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--") break;
        if (i > 0 && TakesValue(options, arguments[i - 1])) continue;
        if (a == "--dir=") return EmptyDirectory;
        if (IsOption(options, a)) continue;
        if (LooksLikeOption(a)) return "unknown option '" + a + "' (a value that begins with '-' goes after '--')";
        if (a.size() > 1 && a[0] == '-') {
            arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i), "--");
            break;
        }
        // The command and its action are checked here, so a typo is named as one.
        if (words_seen == 0) {
            command = NamedCommand(app, a);
            if (!command) return "unknown command '" + a + "' (" + CommandNames(app, " or ") + ")";
        } else if (words_seen == 1 && !Commands(*command).empty() && !NamedCommand(*command, a)) {
            return "unknown action '" + a + "' of " + command->get_name() + " (" + CommandNames(*command) + ")";
        }
        ++words_seen;
    }
    std::reverse(arguments.begin(), arguments.end());
    return "";
}

// "bvconfig config set": the command a usage error was found in.
std::string CommandPath(CLI::App& app) {
    std::string path = app.get_name();
    for (CLI::App* at = &app; !at->get_subcommands().empty();) {
        at = at->get_subcommands().front();
        path += " " + at->get_name();
    }
    return path;
}

}  // namespace

int RunCommandLine(int argc, char** argv, const std::string& version, std::ostream& out, std::ostream& err,
                   CliRequest& request) {
    request = CliRequest{};
    CLI::App app{Description, "bvconfig"};
    app.footer(std::string(ExitStatuses) + "\nRun 'bvconfig COMMAND --help' for the help of a command.");
    app.set_version_flag("--version", "bvconfig " + version, "Show the version and exit");
    app.get_formatter()->column_width(26);
    std::string directory;
    CLI::Option* dir_option =
        app.add_option("-d,--dir", directory, "The door directory (default: the current one)")->type_name("DIR");
    app.fallthrough();
    app.require_subcommand(0, 1);

    std::function<int(CliStreams)> command;
    bool json = false;

    CLI::App* config = app.add_subcommand("config", "Show or change the settings of BRIVELLE.CFG");
    config->require_subcommand(1);
    config->footer(std::string(ExitStatuses) + "\nRun 'bvconfig config ACTION --help' for the help of an action.");
    config->fallthrough();
    std::string key, value;
    CLI::App* config_list = config->add_subcommand("list", "Every setting: key, name, value, default or not");
    config_list->add_flag("--json", json, "As a JSON array of {key, name, value, default}");
    config_list->callback([&] { command = [&](CliStreams s) { return ConfigList(json, s); }; });
    CLI::App* config_get = config->add_subcommand("get", "The value of one setting, as the file writes it");
    config_get->add_option("KEY", key, "File key (MS, ms:, F3) or name (MaximumTimeLimit)")->required();
    config_get->callback([&] { command = [&](CliStreams s) { return ConfigGet(key, s); }; });
    CLI::App* config_set = config->add_subcommand("set", "Change one setting, as its editor would accept it");
    config_set->add_option("KEY", key, "File key or name of the setting")->required();
    config_set->add_option("VALUE", value, "The new value")->required();
    config_set->callback([&] { command = [&](CliStreams s) { return ConfigSet(key, value, s); }; });
    CLI::App* config_unset = config->add_subcommand("unset", "Return one setting to its default");
    config_unset->add_option("KEY", key, "File key or name of the setting")->required();
    config_unset->callback([&] { command = [&](CliStreams s) { return ConfigUnset(key, s); }; });

    CLI::App* automsg = app.add_subcommand("automsg", "List, post or delete the posts of BRIVELLE.DAT");
    automsg->require_subcommand(1);
    automsg->footer(std::string(ExitStatuses) + "\nRun 'bvconfig automsg ACTION --help' for the help of an action.");
    automsg->fallthrough();
    CLI::App* automsg_list = automsg->add_subcommand("list", "The posts as the editor lists them, numbered");
    automsg_list->add_flag("--json", json, "As a JSON array of {number, poster, date, text}");
    automsg_list->callback([&] { command = [&](CliStreams s) { return AutomsgList(json, s); }; });
    PostRequest post;
    CLI::App* automsg_post = automsg->add_subcommand("post", "Post an automessage, as Add of the editor does");
    automsg_post->add_option("--name", post.Name, "The poster (default: UNKNOWN)")->type_name("NAME");
    automsg_post->add_option("--date", post.Date, "The date (default: today)")->type_name("MM-DD-YYYY");
    automsg_post->add_option("TEXT", post.Text, "The text, at most 76 characters")->required();
    automsg_post->callback([&] { command = [&](CliStreams s) { return AutomsgPost(post, s); }; });
    std::string number;
    CLI::App* automsg_delete = automsg->add_subcommand("delete", "Delete the post the editor lists as N");
    automsg_delete->add_option("N", number, "The post's number in the listing (1-9)")->required();
    automsg_delete->callback([&] { command = [&](CliStreams s) { return AutomsgDelete(number, s); }; });
    bool confirmed = false;
    CLI::App* automsg_kill = automsg->add_subcommand("kill", "Delete every post (only with --yes)");
    automsg_kill->add_flag("--yes", confirmed, "Confirm that every post is to go");
    automsg_kill->callback([&] { command = [&](CliStreams s) { return AutomsgKill(confirmed, s); }; });

    CLI::App* check = app.add_subcommand("check", "Report what the door would ignore, cut or prune");
    check->add_flag("--json", json, "As a JSON array of {file, line, reason}");
    check->callback([&] { command = [&](CliStreams s) { return CheckDoorFiles(json, s); }; });

    // A command without actions has no COMMAND to ask help for.
    for (CLI::App* leaf : {config_list, config_get, config_set, config_unset, automsg_list, automsg_post,
                           automsg_delete, automsg_kill, check})
        leaf->footer(ExitStatuses);

    std::vector<std::string> arguments;
    if (std::string problem = ArgumentsForParser(app, argc, argv, arguments); !problem.empty()) {
        PrintMessage(err, problem);
        err << "Run 'bvconfig --help' for usage.\n";
        return ExitStatus::Usage;
    }
    try {
        app.parse(arguments);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return app.exit(error, out, err);  // --help, --version
        PrintMessage(err, error.what());
        err << "Run '" << CommandPath(app) << " --help' for usage.\n";
        return ExitStatus::Usage;
    }
    if (dir_option->count() > 0 && directory.empty()) {
        PrintMessage(err, EmptyDirectory);
        return ExitStatus::Usage;
    }
    if (!EnterDirectory(directory, err)) return ExitStatus::Refused;
    if (!command) {
        request.RunConsole = true;
        return ExitStatus::Done;
    }
    AttachSystemClock();
    return command(CliStreams{out, err});
}
