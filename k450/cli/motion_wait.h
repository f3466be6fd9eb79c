// The wait for the end of a move, poll by poll, for the subcommands that move an axis:
// the position shown as it changes when the output is a terminal, and an interrupt taken
// between polls, which sends the stop command.
#ifndef K450_CLI_MOTION_WAIT_H
#define K450_CLI_MOTION_WAIT_H

#include <cstdint>
#include <string_view>

namespace k450_cli {

struct WaitOutcome {
  std::int32_t result = 0;    // the wait's result, once it ended by itself
  std::int32_t position = 0;  // the position reached, where the result gives one
  int interrupt = 0;          // the exit status of an interrupt that ended the wait, else 0
};

// Waits until `axis` has stopped, as k450_wait does, with the bound given when its move
// started. An interrupt sends the stop command, says so on standard error, and ends the
// wait.
WaitOutcome WaitForAxis(std::string_view command, std::int32_t handle, int axis);

// The stop command sent for an interrupt, said on standard error; gives `interrupt`.
int StopForInterrupt(std::string_view command, std::int32_t handle, int interrupt);

}  // namespace k450_cli

#endif
