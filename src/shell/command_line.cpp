/*
 * Decides from the arguments alone whether the program runs or prints something and ends.
 * HandleArguments classifies the arguments with RequestOf, refuses the first unknown one, and
 * otherwise answers on the stream it was given. The caller has to look at run, since a status of 0
 * comes back both for going on and for an answered option.
 */
#include "shell/command_line.h"

#include <string_view>

#include "shell/shared_state.h"

namespace {

constexpr std::string_view UsageLine = "usage: bvconfig [--help | --version]\n";

constexpr std::string_view HelpText =
    "\n"
    "bvconfig is the sysop console of the Brivelle BBS door. It works on the\n"
    "door files of the current directory in an 80x25 colour text screen:\n"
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
    "Options:\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "The program ends by itself after 120 seconds without a key on a menu.\n";

enum class Request { Help, Version, Unknown };

Request RequestOf(std::string_view argument) {
    if (argument == "--help" || argument == "-h") return Request::Help;
    if (argument == "--version") return Request::Version;
    return Request::Unknown;
}

}  // namespace

int HandleArguments(int argc, char** argv, std::ostream& out, std::ostream& err, bool& run) {
    // An argc of 0 counts as no arguments too, so argv[1] is not read then.
    run = argc <= 1;
    if (run) return 0;
    // Every argument must be known before any is acted on, so a typo after
    // --help is still reported.
    for (int i = 1; i < argc; ++i) {
        if (RequestOf(argv[i]) == Request::Unknown) {
            err << "bvconfig: unknown argument '" << argv[i] << "'\n" << UsageLine;
            return 2;
        }
    }
    // Only the first argument picks the answer: --version --help prints the version.
    if (RequestOf(argv[1]) == Request::Version) {
        out << "bvconfig " << Shared.ProgramVersion << "\n";
    } else {
        out << UsageLine << HelpText;
    }
    return 0;
}
