// What the subcommands share: reading their arguments (none, an axis or several, the drive
// profile, a timeout), each with its usage error, setting the profile on the controller,
// and printing a position count.
#ifndef K450_CLI_COMMAND_SUPPORT_H
#define K450_CLI_COMMAND_SUPPORT_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"

namespace k450_cli {

// The help's lines for the profile options.
#define K450_CLI_PROFILE_HELP                                                   \
  "  --initial L   initial speed, pulses per second, 1 to 9999 (default 100)\n" \
  "  --rate R      acceleration rate, 1 to 9999 (default 10)\n"                 \
  "  --speed F     driving speed, pulses per second, 1 to 999999 (default 1000)\n"

// The arguments of `command`, with a usage error printed for the problem (and `status` set
// to it) when they cannot be read; --help prints `help` and sets `status` to 0. Nothing in
// both cases; go on only with arguments.
std::optional<Arguments> ReadArguments(const std::vector<std::string>& args,
                                       std::span<const OptionRule> options,
                                       std::string_view command, const char* help, int& status);

// For a subcommand that takes no arguments (but --help): false, with `status` set, after
// --help or a usage error; go on only on true.
bool ReadNoArguments(const std::vector<std::string>& args, std::string_view command,
                     const char* help, int& status);

// The axis named by `text`, or a usage error.
std::optional<int> ReadAxis(std::string_view command, std::string_view text, int& status);

// The arguments of a subcommand whose first argument standing on its own names an axis.
struct AxisArguments {
  Arguments args;
  int axis = 0;
};

// Reads them as ReadArguments does, with `count` arguments standing on their own (the
// first an AXIS); `wrongCount` is the usage error for another number of them.
std::optional<AxisArguments> ReadAxisArguments(const std::vector<std::string>& args,
                                               std::span<const OptionRule> options,
                                               std::string_view command, const char* help,
                                               std::size_t count, std::string_view wrongCount,
                                               int& status);

// The axes named by `texts`, all six when none is; nothing after a usage error.
std::optional<std::vector<int>> ReadAxes(std::string_view command,
                                         const std::vector<std::string>& texts, int& status);

struct Profile {
  std::optional<std::int32_t> initial, rate, speed;
  bool Given() const { return initial || rate || speed; }
};

// The profile options given, each checked against its bounds; nothing after a usage error.
std::optional<Profile> ReadProfile(std::string_view command, const Arguments& args, int& status);

// Sets the profile of `axis` with the values given (the library's for the others). The
// library's result.
std::int32_t ApplyProfile(std::int32_t handle, int axis, const Profile& profile);

// Prints a position count on a line of its own, at once.
void PrintCount(std::int32_t count);

// --timeout S when given (seconds above 0), else the library's own bound; nothing after a
// usage error.
std::optional<double> ReadTimeout(std::string_view command, const Arguments& args, int& status);

}  // namespace k450_cli

#endif
