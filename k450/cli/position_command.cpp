// k450 position AXIS [--set COUNT]: the position count, or its preset.
#include <limits>

#include "axis_names.h"
#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "k450.h"
#include "number_arguments.h"

namespace k450_cli {
namespace {

constexpr const char* kName = "position";
constexpr const char* kHelp =
    "Usage: k450 position AXIS [--set COUNT]\n"
    "Prints the axis's position count, in pulses.\n"
    "  --set COUNT   first presets the count to COUNT, a whole number, without moving\n"
    "                the axis (the controller takes no preset while it moves), then\n"
    "                prints the count read back\n";
constexpr OptionRule kOptions[] = {{"set", true}};

// The count printed is the one read from the controller, with or without --set; COUNT itself is
// not echoed.
int Run(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<AxisArguments> parsed =
      ReadAxisArguments(args, kOptions, kName, kHelp, 1, "give one AXIS", status);
  if (!parsed) return status;
  const int axis = parsed->axis;
  // Read before the controller is opened, so a bad COUNT ends as a usage error without touching
  // the device. Being optional, it keeps `--set 0`, a real preset, apart from no preset.
  std::optional<std::int32_t> preset;
  if (const std::optional<std::string> text = parsed->args.Value("set")) {
    // The range is that of std::int32_t, the type handed to the library, so any number that fits
    // is passed on unchanged.
    preset = WholeNumber(*text, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max());
    if (!preset) {
      return ReportUsage(kName, "--set must be a whole number of pulses, not '" + *text + "'");
    }
  }
  Controller controller;
  // A nonzero value from Open is the exit status.
  if (const int failed = controller.Open(kName); failed != 0) return failed;
  const std::string letter = AxisLetter(axis);
  if (preset) {
    // The preset has to come before the read below. When it fails the command ends here, so no old
    // count is printed that could be taken for the new one.
    const std::int32_t result = k450_set_position(controller.Handle(), axis, *preset);
    if (result != K450_OK) return ReportFailure(kName, "cannot preset " + letter, result);
  }
  std::int32_t position = 0;
  const std::int32_t result = k450_position(controller.Handle(), axis, &position);
  if (result != K450_OK) return ReportFailure(kName, "cannot read " + letter, result);
  PrintCount(position);
  return kSuccess;
}

}  // namespace

const Command kPositionCommand = {kName, "an axis's position count, or its preset", kHelp, Run};

}  // namespace k450_cli
