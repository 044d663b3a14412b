#include "cli/cli_setup.h"

#include <map>
#include <memory>
#include <type_traits>

#include "cli/cli_help.h"

namespace {

// The help's words for the levels: COMMAND, then ACTION; ARGUMENTS for the positionals.
std::shared_ptr<CLI::Formatter> HelpFormatter(const char* level) {
    auto formatter = std::make_shared<CLI::Formatter>();
    formatter->column_width(26);
    formatter->label("SUBCOMMAND", level);
    formatter->label("Positionals", "Arguments");
    return formatter;
}

void AddArgument(CLI::App& app, const CliArgument& argument, CliInput& input) {
    std::visit(
        [&](auto target) {
            using Target = decltype(target);
            if constexpr (std::is_same_v<Target, bool CliInput::*>) {
                app.add_flag(argument.Names, input.*target, argument.Description);
            } else if constexpr (!std::is_same_v<Target, std::monostate>) {
                CLI::Option* option = app.add_option(argument.Names, input.*target, argument.Description);
                option->type_name(argument.TypeName);
                if (argument.Presence == CliPresence::Required) option->required();
            }
        },
        argument.Target);
}

// A parser for the commands named and for those right below the last of them,
// which its help lists: setting up all of them costs more than the command's
// own work, and the words of the others were checked against the table already.
bool NeedsParser(const CliCommand& row, const std::vector<const CliCommand*>& named) {
    if (row.Path.empty()) return true;
    for (const CliCommand* command : named)
        if (command == &row) return true;
    if (named.empty()) return false;
    for (const CliCommand* below : CommandsBelow(*named.back()))
        if (below == &row) return true;
    return false;
}

}  // namespace

std::vector<CLI::App*> SetUpParser(CLI::App& app, CliInput& input, const CliProgram& program,
                                   const std::vector<const CliCommand*>& named) {
    std::vector<CLI::App*> parsers;
    std::map<std::string, CLI::App*> by_path;
    for (const CliCommand& row : CommandTable()) {
        if (!NeedsParser(row, named)) {
            parsers.push_back(nullptr);
            continue;
        }
        CLI::App* at = &app;
        if (row.Path.empty()) {
            app.name(CommandName(row));
            app.description(row.MadeSummary ? row.MadeSummary(program) : row.Summary);
            // Before any other option, so that it stays first in every help, as the
            // commands below take it over.
            app.set_help_flag(HelpArgument().Names, HelpArgument().Description);
        } else {
            size_t space = row.Path.rfind(' ');
            CLI::App* parent = by_path.at(space == std::string::npos ? "" : row.Path.substr(0, space));
            at = parent->add_subcommand(CommandName(row), row.MadeSummary ? row.MadeSummary(program) : row.Summary);
            at->group(parent == &app ? "Commands" : "Actions");
        }
        by_path[row.Path] = at;
        parsers.push_back(at);
        at->formatter(HelpFormatter(row.Path.empty() ? "COMMAND" : "ACTION"));
        // Made only when the help is shown; CLI11 joins the two parts with a line end.
        at->footer(ExitStatusHelp());
        at->footer([&row] { return HelpExamples(row.Examples, row.MadeNotes ? row.MadeNotes() : row.Notes); });
        at->fallthrough();
        if (!CommandsBelow(row).empty()) at->require_subcommand(row.Path.empty() ? 0 : 1, 1);
        // The version flag (the program's own) comes before -d, as the help lists them.
        for (const CliArgument& argument : row.Arguments)
            if (IsParsersOwn(argument)) at->set_version_flag(argument.Names, "bvconfig " + program.Version, argument.Description);
        for (const CliArgument& argument : CommonArguments()) AddArgument(*at, argument, input);
        for (const CliArgument& argument : row.Arguments) AddArgument(*at, argument, input);
    }
    return parsers;
}

const CliCommand& ParsedCommand(const std::vector<CLI::App*>& parsers) {
    size_t parsed = 0;
    for (size_t k = 1; k < parsers.size(); ++k)
        if (parsers[k] && parsers[k]->parsed()) parsed = k;
    return CommandTable()[parsed];
}
