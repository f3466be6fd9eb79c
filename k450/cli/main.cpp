// k450: the K450 stage controller from the shell, through libk450.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "exit_status.h"
#include "library_text.h"

namespace k450_cli {
namespace {

// The command list is drawn from Commands(), the same list main searches, so a command added there
// is both shown and found without a change here. The exit statuses are plain text and have to be
// edited by hand when one changes. Names are padded to 10 columns; a longer one pushes its summary
// to the right.
void PrintHelp() {
  std::fputs(
      "Usage: k450 COMMAND [ARGUMENT...]\n"
      "       k450 COMMAND --help | k450 --help | k450 --version\n"
      "Drives the K450 six-axis stage controller through libk450. AXIS is X, Y, Z, U,\n"
      "V, W or 1 to 6, in either case; positions and pulse counts are in pulses,\n"
      "positive towards CW.\n\n"
      "Commands:\n",
      stdout);
  for (const Command* command : Commands()) {
    std::printf("  %-10s %s\n", command->name, command->summary);
  }
  std::fputs(
      "\nEnvironment:\n"
      "  STGLINK_DEVICE_ROOT  the root of the device registry, where the controller's\n"
      "                       device is looked for; else $XDG_RUNTIME_DIR/stglink, else\n"
      "                       /tmp/stglink-<uid>\n"
      "\nFiles:\n"
      "  libk450.so, libstglink.so\n"
      "                       the scripting library and the transport library that it\n"
      "                       loads, in the package's library folder\n"
      "                       (/usr/lib/<multiarch>/stgpanel)\n"
      "  <root>/in-use        in the device registry's root, the claim of the\n"
      "                       controller: while another program holds it, the command\n"
      "                       ends with status 5\n"
      "\nExit status:\n"
      "    0  success\n"
      "    1  another failure (a line could not be sent: the controller has gone)\n"
      "    2  a usage error: the command line is wrong\n"
      "    3  STGLINK or one of its functions cannot be bound\n"
      "    4  no controller, or one not of the K4 series\n"
      "    5  the controller is in use by another program (the panel, a script)\n"
      "    6  no reply from the controller within the deadline\n"
      "    7  a move ended on a limit sensor or a software limit\n"
      "    8  the controller did not start the move\n"
      "    9  a wait timed out (the stop command has been sent)\n"
      "  130  Ctrl+C (SIGINT) during a wait, a jog, watch or term (the stop command has\n"
      "       been sent)\n"
      "  143  SIGTERM during a wait, a jog, watch or term (the stop command has been sent)\n"
      "Every failure prints one line on standard error: what failed and what to do.\n",
      stdout);
}

}  // namespace
}  // namespace k450_cli

int main(int argc, char** argv) {
  using namespace k450_cli;
  // Skips the program's name. With argc 0 both ends are argv itself, so the list is empty and no
  // element is read.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  if (args.empty()) return ReportUsage("", "give a COMMAND");
  const std::string first = args[0];
  // Taken only as the first word: in `k450 move --help` the option goes on to the command.
  if (first == "--help" || first == "-h") {
    PrintHelp();
    return kSuccess;
  }
  if (first == "--version") {
    std::printf("k450 %s (libk450 %s)\n", K450_CLI_VERSION, LibraryVersion().c_str());
    return kSuccess;
  }
  std::string name = first;
  // `k450 help` prints the general help. `k450 help move` is rewritten to name "move" and args
  // {"help", "--help"}, so the command gets {"--help"}, as in `k450 move --help`; words after the
  // name are dropped.
  if (first == "help") {
    if (args.size() == 1) {
      PrintHelp();
      return kSuccess;
    }
    // Copied before the next line replaces the list that holds it.
    name = args[1];
    args = {args[0], "--help"};
  }
  // The first element is dropped whichever way the name came, and the command's return value
  // becomes the exit status of the program.
  for (const Command* command : Commands()) {
    if (name == command->name) {
      return command->run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
  }
  // An unknown option as the first word ends here too, and `k450 help foo` is reported as foo.
  return ReportUsage("", "unknown command '" + std::string(name) + "'");
}
