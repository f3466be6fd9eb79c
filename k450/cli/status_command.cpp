// k450 status [AXIS...] [--json]: each axis's position, status text and whether it moves.
#include <cstdio>

#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "status_rows.h"

namespace k450_cli {
namespace {

constexpr const char* kName = "status";
constexpr const char* kHelp =
    "Usage: k450 status [AXIS...] [--json]\n"
    "Prints each axis's position count, the status text the panel shows for it and\n"
    "whether it moves, as a table; all six axes when none is named. AXIS is X, Y, Z,\n"
    "U, V, W or 1 to 6, in either case. A status of \"-\" is one the panel leaves as it\n"
    "was.\n"
    "  --json   a JSON array instead: for each axis its letter (axis), number,\n"
    "           position, status, moving (true or false), flags (selectable,\n"
    "           moving, origin_return, cw_limit, ccw_limit, cw_soft_limit,\n"
    "           ccw_soft_limit, disconnected) and the registers sb1, sb2, sb3\n";
constexpr OptionRule kOptions[] = {{"json", false}};

// The options and the axes are both checked before the controller is opened, so a mistyped axis is
// reported even when no controller is there.
int Run(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<Arguments> parsed = ReadArguments(args, kOptions, kName, kHelp, status);
  if (!parsed) return status;
  const std::optional<std::vector<int>> axes = ReadAxes(kName, parsed->Positionals(), status);
  // As above, an empty optional means that status already holds the exit status.
  if (!axes) return status;
  Controller controller;
  if (const int failed = controller.Open(kName); failed != 0) return failed;
  // All rows are collected before anything is printed. If the third axis cannot be read, the first
  // two are not shown either, and a script reading the JSON never gets an array cut short.
  std::vector<StatusRow> rows;
  if (const int failed = ReadStatusRows(kName, controller.Handle(), *axes, rows); failed != 0) {
    return failed;
  }
  const std::string text = parsed->Has("json") ? StatusJson(rows) : StatusTable(rows);
  // Written with fputs because the text is data: a percent sign in a status text must not be taken
  // as a format.
  std::fputs(text.c_str(), stdout);
  return kSuccess;
}

}  // namespace

const Command kStatusCommand = {kName, "the axes' positions and status, as a table or JSON", kHelp,
                                Run};

}  // namespace k450_cli
