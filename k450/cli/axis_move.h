// A move of one axis, for the subcommands that move one: the controller opened with the
// axis's drive profile applied, an interrupt that came before the move taken (nothing to
// stop then), the move started and, when asked, waited for.
#ifndef K450_CLI_AXIS_MOVE_H
#define K450_CLI_AXIS_MOVE_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "arguments.h"
#include "command_support.h"
#include "controller.h"

namespace k450_cli {

// The options of a move that is waited for: the drive profile, --timeout and --no-wait.
struct MoveOptions {
  Profile profile;
  double timeout = 0;
  bool wait = true;
};

// The profile, then the timeout, each checked; nothing after a usage error.
std::optional<MoveOptions> ReadMoveOptions(std::string_view command, const Arguments& args,
                                           int& status);

// Opens `controller` for a move of `axis` and sets `profile` on it; on a failure prints its
// line and gives its exit status, else 0.
int OpenForMove(std::string_view command, Controller& controller, int axis, const Profile& profile);

struct AxisMove {
  int axis = 0;
  MoveOptions options;
  // Sends the line that starts the move of `axis`, whose wait is bound by `timeout`: the
  // library's result.
  std::function<std::int32_t(std::int32_t handle, int axis, double timeout)> start;
  std::string cannotStart;  // what failed when the move could not be started
  std::string during;       // what failed when the move ended otherwise than at its end
};

// Runs `move` for `command` and gives the exit status. When it is waited for, interrupts
// are held from before the controller is opened, and the position reached is printed
// (also when the move ended on a limit).
int RunAxisMove(std::string_view command, const AxisMove& move);

}  // namespace k450_cli

#endif
