#include "cli/cli_app.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "cli/cli_arguments.h"
#include "cli/cli_commands.h"
#include "cli/cli_help.h"
#include "cli/cli_text.h"
#include "door/door_lock_reach.h"
#include "platform/file_errors.h"
#include "platform/keyboard.h"
#include "platform/system_clock.h"

namespace {

const std::string Description =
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
    "The console ends by itself after " + std::to_string(MenuIdleLimitSeconds) + " seconds without a key on a menu.\n"
    "With NO_COLOR set (not empty) it draws without colours, bright ones in bold.\n"
    "The commands work on the same files for scripts, under the same locks.";

std::string ActionHelpText(const std::string& command) {
    return "Run 'bvconfig help " + command + " ACTION' or 'bvconfig " + command +
           " ACTION --help' for the\nhelp of an action.";
}

// A look at the file between a tenth of a second and an hour apart.
bool WatchInterval(const std::string& text, double& seconds) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return *end == '\0' && seconds >= 0.1 && seconds <= 3600;
}

// The door directory becomes the current one, for the commands and the console alike.
bool EnterDirectory(const std::string& directory, std::ostream& err) {
    if (directory.empty() || chdir(directory.c_str()) == 0) return true;
    PrintMessage(err, directory + ": cannot open the door directory: " + FileErrorText(errno));
    return false;
}

// Every command takes -d and --force-local-locks, so that its help shows them;
// one of each is taken in all.
void AddDirectoryOption(CLI::App& app, std::string& directory, bool& local_locks) {
    app.add_option("-d,--dir", directory, "The door directory (default: the current one)")->type_name("DIR");
    app.add_flag("--force-local-locks", local_locks,
                 "Change door files where locks reach no other machine\n(sshfs): only this machine writes them");
}

// The help's words for the levels: COMMAND, then ACTION; ARGUMENTS for the positionals.
std::shared_ptr<CLI::Formatter> HelpFormatter(const char* level) {
    auto formatter = std::make_shared<CLI::Formatter>();
    formatter->column_width(26);
    formatter->label("SUBCOMMAND", level);
    formatter->label("Positionals", "Arguments");
    return formatter;
}

CLI::App* AddCommand(CLI::App& parent, const char* name, const char* description, const std::string& footer,
                     std::string& directory, bool& local_locks) {
    CLI::App* command = parent.add_subcommand(name, description);
    command->group(parent.get_parent() ? "Actions" : "Commands");
    command->formatter(HelpFormatter("ACTION"));
    command->footer(footer);
    command->fallthrough();
    AddDirectoryOption(*command, directory, local_locks);
    return command;
}

}  // namespace

int RunCommandLine(int argc, char** argv, const std::string& version, std::ostream& out, std::ostream& err,
                   CliRequest& request) {
    request = CliRequest{};
    CLI::App app{Description, "bvconfig"};
    app.footer(HelpFooter({"bvconfig -d /bbs/doors/brivelle              (the console)",
                           "bvconfig -d /bbs/node3 config set MS 1800",
                           "bvconfig automsg post --name Sysop \"Down on Sunday\"",
                           "bvconfig check || echo \"the door files need a look\" >&2"},
                          "Run 'bvconfig help COMMAND' or 'bvconfig COMMAND --help' for the help of a\ncommand."));
    app.set_version_flag("-V,--version", "bvconfig " + version, "Show the version and exit");
    app.formatter(HelpFormatter("COMMAND"));
    std::string directory;
    bool local_locks = false;
    AddDirectoryOption(app, directory, local_locks);
    app.fallthrough();
    app.require_subcommand(0, 1);

    std::function<int(CliStreams)> command;
    bool json = false;

    CLI::App* config = AddCommand(app, "config", "Show or change the settings of BRIVELLE.CFG",
                                  HelpFooter({"bvconfig -d /bbs/node3 config get MS"}, ActionHelpText("config")), directory, local_locks);
    config->require_subcommand(1);
    std::string key, value;
    CLI::App* config_list = AddCommand(*config, "list", "Every setting: key, name, value, default or not",
                                       HelpFooter({"bvconfig config list --json | jq -r '.[] | select(.default | not) | .key'"},
                                                  "'bvconfig config set --help' shows what each setting takes."),
                                       directory, local_locks);
    config_list->add_flag("--json", json, "As a JSON array of {key, name, value, default}");
    config_list->callback([&] { command = [&](CliStreams s) { return ConfigList(json, s); }; });
    CLI::App* config_get =
        AddCommand(*config, "get", "The value of one setting, as the door uses it",
                   HelpFooter({"[ \"$(bvconfig -d /bbs/node3 config get AC)\" -ge 10 ]"},
                              "A number is printed in plain digits (2000000000) or as the shortest decimal\n"
                              "that is the same number (16.66667), never with an exponent."),
                   directory, local_locks);
    config_get->add_option("KEY", key, "The file key (MS, ms:, F3) or name (MaximumTimeLimit)")->required()->type_name("");
    config_get->callback([&] { command = [&](CliStreams s) { return ConfigGet(key, s); }; });
    CLI::App* config_set = AddCommand(*config, "set", "Change one setting, as its editor would accept it",
                                      HelpFooter({"bvconfig -d /bbs/node3 config set MS 1800"}, SettingKeysHelp()), directory, local_locks);
    config_set->add_option("KEY", key, "The file key or name of the setting")->required()->type_name("");
    config_set->add_option("VALUE", value, "The new value; an empty one is refused")->required()->type_name("");
    config_set->callback([&] { command = [&](CliStreams s) { return ConfigSet(key, value, s); }; });
    CLI::App* config_unset = AddCommand(*config, "unset", "Return one setting to its default",
                                        HelpFooter({"bvconfig -d /bbs/node3 config unset TopicSentence"}), directory, local_locks);
    config_unset->add_option("KEY", key, "The file key or name of the setting")->required()->type_name("");
    config_unset->callback([&] { command = [&](CliStreams s) { return ConfigUnset(key, s); }; });

    CLI::App* automsg = AddCommand(app, "automsg", "List, post or delete the posts of BRIVELLE.DAT",
                                   HelpFooter({"bvconfig -d /bbs/doors/brivelle automsg list"}, ActionHelpText("automsg")),
                                   directory, local_locks);
    automsg->require_subcommand(1);
    CLI::App* automsg_list = AddCommand(*automsg, "list", "The posts as the editor lists them, numbered",
                                        HelpFooter({"bvconfig automsg list --json | jq -r '.[].text'"}), directory, local_locks);
    automsg_list->add_flag("--json", json, "As a JSON array of {number, poster, date, text}");
    automsg_list->callback([&] { command = [&](CliStreams s) { return AutomsgList(json, s); }; });
    PostRequest post;
    CLI::App* automsg_post = AddCommand(
        *automsg, "post", "Post an automessage, as Add of the editor does",
        HelpFooter({"bvconfig automsg post --name Sysop \"The board is down on Sunday\""},
                   "Without --name the poster is UNKNOWN, without --date the date is today's.\n"
                   "An empty NAME or date is refused, and so is a name or a text that is too\n"
                   "long: nothing is cut."),
        directory, local_locks);
    automsg_post->add_option("--name", post.Name, "The poster, at most 40 characters")->type_name("NAME");
    automsg_post->add_option("--date", post.Date, "The date (default: today)")->type_name("MM-DD-YYYY");
    automsg_post->add_option("TEXT", post.Text, "The text, at most 76 characters")->required()->type_name("");
    automsg_post->callback([&] { command = [&](CliStreams s) { return AutomsgPost(post, s); }; });
    DeleteRequest removal;
    CLI::App* automsg_delete = AddCommand(
        *automsg, "delete", "Delete the post the editor lists as N",
        HelpFooter({"bvconfig automsg delete 3 --text \"I was here!\""},
                   "A post of another node renumbers the list between a script's list and its\n"
                   "delete: with --text (and --poster) post N must hold exactly that text (and\n"
                   "poster), as 'automsg list' shows it, or nothing is deleted (exit status 1)."),
        directory, local_locks);
    automsg_delete->add_option("N", removal.Number, "The post's number in the listing (1-9)")->required()->type_name("");
    automsg_delete->add_option("--text", removal.Text, "The text post N must hold")->type_name("TEXT");
    automsg_delete->add_option("--poster", removal.Poster, "The poster post N must have")->type_name("NAME");
    automsg_delete->callback([&] { command = [&](CliStreams s) { return AutomsgDelete(removal, s); }; });
    bool confirmed = false;
    CLI::App* automsg_kill = AddCommand(*automsg, "kill", "Delete every post (only with --yes)",
                                        HelpFooter({"bvconfig -d /bbs/doors/brivelle automsg kill --yes"}), directory, local_locks);
    automsg_kill->add_flag("--yes", confirmed, "Confirm that every post is to go");
    automsg_kill->callback([&] { command = [&](CliStreams s) { return AutomsgKill(confirmed, s); }; });

    WatchRequest watch;
    std::string interval = "1";
    CLI::App* automsg_watch = AddCommand(
        *automsg, "watch", "The posts listed now, then each new post as it comes",
        HelpFooter({"bvconfig automsg watch | while read -r post; do logger \"$post\"; done"},
                   "One line a post, as 'automsg list' prints it; with --json one object a line\n"
                   "with \"event\": \"listed\" or \"new\" (\"number\" is null for a post not among\n"
                   "the nine). It only reads the file, and runs until SIGINT, SIGTERM or the\n"
                   "end of its reader (exit status 0); a door directory that is gone ends it\n"
                   "with 74."),
        directory, local_locks);
    automsg_watch->add_flag("--json", json, "One JSON object a line: {number, poster, date, text, event}");
    automsg_watch->add_flag("--once", watch.Once, "Print what 'automsg list' prints and end");
    automsg_watch->add_option("--interval", interval, "Seconds between two looks at the file (default 1)")
        ->type_name("SECONDS");
    automsg_watch->callback([&] {
        command = [&](CliStreams s) {
            watch.Json = json;
            watch.Output = STDOUT_FILENO;
            return AutomsgWatch(watch, s);
        };
    });

    std::string most_findings = "100";
    CLI::App* check = AddCommand(
        app, "check", "Report what the door would ignore, cut or prune",
        HelpFooter({"bvconfig -d /bbs/node3 check || echo \"node 3 needs a look\" >&2"},
                   "Each finding is FILE:LINE: reason; past the most findings of a file, one\n"
                   "line counts the rest. With --json a count is {file, line: null, reason, more}."),
        directory, local_locks);
    check->add_flag("--json", json, "As a JSON array of {file, line, reason}");
    check->add_option("--max-findings", most_findings, "At most N findings a file (default 100; 0: all)")->type_name("N");
    size_t most = 0;
    check->callback([&] { command = [&](CliStreams s) { return CheckDoorFiles(json, most, s); }; });

    std::vector<std::string> arguments;
    if (UsageProblem problem = ArgumentsForParser(app, argc, argv, arguments); !problem.Message.empty()) {
        PrintMessage(err, problem.Message);
        err << "Run '" << problem.HelpFor << " --help' for usage.\n";
        return ExitStatus::Usage;
    }
    try {
        app.parse(arguments);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return app.exit(error, out, err);  // --help, --version
        // Every usage error is found before the parser; this is the last resort.
        PrintMessage(err, error.what());
        err << "Run '" << ParsedCommandPath(app) << " --help' for usage.\n";
        return ExitStatus::Usage;
    }
    if (check->parsed()) {
        if (most_findings.empty() || most_findings.size() > 9 ||
            most_findings.find_first_not_of("0123456789") != std::string::npos) {
            PrintMessage(err, "--max-findings takes a number of findings, 0 for all, not " + QuotedArgument(most_findings));
            err << "Run 'bvconfig check --help' for usage.\n";
            return ExitStatus::Usage;
        }
        most = std::stoul(most_findings);
    }
    if (automsg_watch->parsed() && !WatchInterval(interval, watch.Interval)) {
        PrintMessage(err, "--interval takes a number of seconds from 0.1 to 3600, not " + QuotedArgument(interval));
        err << "Run 'bvconfig automsg watch --help' for usage.\n";
        return ExitStatus::Usage;
    }
    if (!EnterDirectory(directory, err)) return ExitStatus::FileError;
    AllowLocalLocks(local_locks);
    if (!command) {
        request.RunConsole = true;
        return ExitStatus::Done;
    }
    AttachSystemClock();
    return command(CliStreams{out, err, directory});
}
