// k450 move AXIS PULSES [--to] [profile] [--no-wait] [--timeout S]: a step move, waited for.
#include <limits>

#include "axis_move.h"
#include "axis_names.h"
#include "command_support.h"
#include "commands.h"
#include "exit_status.h"
#include "k450.h"
#include "number_arguments.h"

namespace k450_cli {
namespace {

constexpr const char* kName = "move";
constexpr const char* kHelp =
    "Usage: k450 move AXIS PULSES [--to] [--initial L] [--rate R] [--speed F]\n"
    "                 [--no-wait] [--timeout S]\n"
    "Moves the axis by PULSES (-99999999 to 99999999; positive is CW), waits until it\n"
    "has stopped and prints the position count reached. On a terminal the position is\n"
    "shown as it changes. Ctrl+C (or SIGTERM) during the wait sends the stop command\n"
    "and ends with status 130 (143).\n"
    "  --to          PULSES is the position to move to, not the distance\n" K450_CLI_PROFILE_HELP
    "  --no-wait     ends once the move has been sent; prints nothing\n"
    "  --timeout S   gives up after S seconds, stops the axes and ends with status 9\n"
    "                (default: the time the move takes, times 1.5, plus 2 seconds)\n"
    "A move that ends on a limit sensor or a software limit prints the position and\n"
    "ends with status 7; one the controller did not start ends with status 8.\n";
// The flag tells whether the option takes a value: --initial does (L), --to does not.
constexpr OptionRule kOptions[] = {{"to", false},   {"initial", true},  {"rate", true},
                                   {"speed", true}, {"no-wait", false}, {"timeout", true}};
// The longest distance of a relative move, in either direction. The help and the error message
// spell the number out, so they change with it.
constexpr std::int32_t kLongestStep = 99999999;

// The whole command line is read before RunAxisMove is given the move, so a usage error moves
// nothing.
int Run(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<AxisArguments> parsed =
      ReadAxisArguments(args, kOptions, kName, kHelp, 2, "give AXIS and PULSES", status);
  // Without a value the run is over, and status holds the exit status to return.
  if (!parsed) return status;
  const bool to = parsed->args.Has("to");
  const std::string& countText = parsed->args.Positionals()[1];
  // A position may be any 32-bit value, while a distance is held to kLongestStep. So 100000000 is
  // refused as PULSES but accepted with --to, and 3000000000 is refused in both cases.
  const std::optional<std::int32_t> count =
      to ? WholeNumber(countText, std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max())
         : WholeNumber(countText, -kLongestStep, kLongestStep);
  if (!count) {
    return ReportUsage(kName,
                       to ? "the position must be a whole number of pulses, not '" + countText + "'"
                          : "PULSES must be a whole number from -99999999 to 99999999, "
                            "not '" +
                                countText + "'");
  }
  const std::optional<MoveOptions> options = ReadMoveOptions(kName, parsed->args, status);
  if (!options) return status;
  const std::string letter = AxisLetter(parsed->axis);
  // RunAxisMove gets the axis, the profile options, the call that starts the move and the words
  // for its messages. The lambda takes handle, axis and timeout as arguments but refers to `to`
  // and `count` in this function's frame, so it must not be kept or called after Run returns.
  return RunAxisMove(kName, {parsed->axis, *options,
                             [&](std::int32_t handle, int axis, double timeout) {
                               // `--to` picks the absolute move and its absence the relative one;
                               // the same choice set the range of `count` above, so the two must
                               // stay in step.
                               return to ? k450_move_to(handle, axis, *count, 0, timeout, nullptr)
                                         : k450_move_by(handle, axis, *count, 0, timeout, nullptr);
                             },
                             "cannot move " + letter, "moving " + letter});
}

}  // namespace

const Command kMoveCommand = {kName, "move an axis by a pulse count (or to a position)", kHelp,
                              Run};

}  // namespace k450_cli
