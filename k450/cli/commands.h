// The subcommands of k450, each with its help text and the function that runs it.
#ifndef K450_CLI_COMMANDS_H
#define K450_CLI_COMMANDS_H

#include <span>
#include <string>
#include <vector>

namespace k450_cli {

struct Command {
  const char* name;
  const char* summary;  // one line for k450 --help
  const char* help;     // what k450 NAME --help prints
  int (*run)(const std::vector<std::string>& args);
};

extern const Command kIdentityCommand;
extern const Command kStatusCommand;
extern const Command kPositionCommand;
extern const Command kMoveCommand;
extern const Command kHomeCommand;
extern const Command kJogCommand;
extern const Command kStopCommand;
extern const Command kWatchCommand;
extern const Command kSendCommand;
extern const Command kQueryCommand;
extern const Command kTermCommand;

// Every subcommand, in the order k450 --help lists them.
std::span<const Command* const> Commands();

}  // namespace k450_cli

#endif
