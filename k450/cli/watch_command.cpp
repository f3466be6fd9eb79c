// k450 watch [AXIS]: the status table, refreshed until Ctrl+C.
#include <cstdio>

#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "interrupts.h"
#include "motion_wait.h"
#include "status_rows.h"
#include "terminal.h"

namespace k450_cli {
namespace {

constexpr const char* kName = "watch";
constexpr const char* kHelp =
    "Usage: k450 watch [AXIS]\n"
    "Shows the status table of the axis (of all six when none is named), refreshed\n"
    "five times a second, until Ctrl+C (or SIGTERM), which sends the stop command and\n"
    "ends with status 130 (143). When the output is not a terminal, the table's\n"
    "heading comes once and then an axis's line each time it changes.\n";
// A pause, not a period: the time taken to read the axes comes on top, so 0.2 gives at most five
// refreshes a second.
constexpr double kRefreshPause = 0.2;

// Decides whether an axis's line is printed again when the output is not a terminal. A field added
// to StatusRow that shows in the table must be compared here too, or its changes go unprinted.
bool SameRow(const StatusRow& a, const StatusRow& b) {
  return a.position == b.position && a.text == b.text && a.flags == b.flags;
}

int Run(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<Arguments> parsed = ReadArguments(args, {}, kName, kHelp, status);
  if (!parsed) return status;
  if (parsed->Positionals().size() > 1) return ReportUsage(kName, "give at most one AXIS");
  const std::optional<std::vector<int>> axes = ReadAxes(kName, parsed->Positionals(), status);
  if (!axes) return status;

  // Comes before Open, so that a Ctrl+C during the opening is left for the loop's first
  // AwaitInterrupt to act on.
  HoldInterrupts();
  Controller controller;
  if (const int failed = controller.Open(kName); failed != 0) return failed;
  const std::int32_t handle = controller.Handle();
  const bool terminal = OutputIsTerminal();
  std::vector<StatusRow> shown;
  for (;;) {
    if (const int interrupt = AwaitInterrupt(0); interrupt != 0) {
      return StopForInterrupt(kName, handle, interrupt);
    }
    std::vector<StatusRow> rows;
    if (const int failed = ReadStatusRows(kName, handle, *axes, rows); failed != 0) return failed;
    const std::string table = StatusTable(rows);
    if (terminal) {
      // The table drawn last takes one line per row plus the heading: six axes mean 7 lines up. On
      // the first pass nothing has been drawn, so the cursor stays.
      CursorUp(shown.empty() ? 0 : static_cast<int>(shown.size()) + 1);
      std::fputs(table.c_str(), stdout);
    } else {
      // The heading once, then each line that changed.
      std::size_t lineStart = 0;
      for (std::size_t line = 0; line <= rows.size(); ++line) {
        const std::size_t lineEnd = table.find('\n', lineStart) + 1;
        const bool changed =
            line == 0 ? shown.empty() : shown.empty() || !SameRow(shown[line - 1], rows[line - 1]);
        if (changed) std::fputs(table.substr(lineStart, lineEnd - lineStart).c_str(), stdout);
        lineStart = lineEnd;
      }
    }
    // Output to a pipe or file is buffered in blocks; without the flush a reader would get the
    // changes late.
    std::fflush(stdout);
    shown = rows;
    if (const int interrupt = AwaitInterrupt(kRefreshPause); interrupt != 0) {
      return StopForInterrupt(kName, handle, interrupt);
    }
  }
}

}  // namespace

const Command kWatchCommand = {kName, "the status table, refreshed until Ctrl+C", kHelp, Run};

}  // namespace k450_cli
