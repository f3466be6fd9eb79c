/*
 * Hands out a view of one static table of pointers, so the span stays valid after the call
 * returns.
 */
#include "commands.h"

namespace k450_cli {

std::span<const Command* const> Commands() {
  static const Command* const all[] = {
      &kIdentityCommand, &kStatusCommand, &kPositionCommand, &kMoveCommand,
      &kHomeCommand,     &kJogCommand,    &kStopCommand,     &kWatchCommand,
      &kSendCommand,     &kQueryCommand,  &kTermCommand,
  };
  return all;
}

}  // namespace k450_cli
