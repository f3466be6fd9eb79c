// k450 home AXIS [--method K] [profile] [--no-wait] [--timeout S]: an origin return.
#include "axis_move.h"
#include "axis_names.h"
#include "command_support.h"
#include "commands.h"
#include "exit_status.h"
#include "k450.h"
#include "number_arguments.h"

namespace k450_cli {
namespace {

constexpr const char* kName = "home";
constexpr const char* kHelp =
    "Usage: k450 home AXIS [--method K] [--initial L] [--rate R] [--speed F]\n"
    "                 [--no-wait] [--timeout S]\n"
    "Returns the axis to its origin, waits until it has stopped and prints the\n"
    "position count reached. Ctrl+C (or SIGTERM) during the wait sends the stop\n"
    "command and ends with status 130 (143).\n"
    "  --method K    the origin-return method, 1 to 12 (default 1)\n" K450_CLI_PROFILE_HELP
    "  --no-wait     ends once the return has been sent; prints nothing\n"
    "  --timeout S   gives up after S seconds, stops the axes and ends with status 9\n"
    "                (default: no bound)\n";
// The flag says whether the option takes a value: --no-wait stands alone, the others are followed
// by one.
constexpr OptionRule kOptions[] = {{"method", true}, {"initial", true},  {"rate", true},
                                   {"speed", true},  {"no-wait", false}, {"timeout", true}};

// Reads the whole command line before RunAxisMove is called, so a usage error returns without an
// origin return having been requested. The helpers set `status` themselves when they give nothing,
// which after --help is 0 and not an error.
int Run(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<AxisArguments> parsed =
      ReadAxisArguments(args, kOptions, kName, kHelp, 1, "give one AXIS", status);
  if (!parsed) return status;
  std::int32_t method = 1;
  if (const std::optional<std::string> text = parsed->args.Value("method")) {
    // WholeNumber gives nothing for text outside 1 to 12, so --method 13 ends here as a usage
    // error; without the option, method 1 stands.
    const std::optional<std::int32_t> read = WholeNumber(*text, 1, 12);
    if (!read) return ReportUsage(kName, "--method must be 1 to 12, not '" + *text + "'");
    method = *read;
  }
  const std::optional<MoveOptions> options = ReadMoveOptions(kName, parsed->args, status);
  if (!options) return status;
  const std::string letter = AxisLetter(parsed->axis);
  // The lambda captures `method` by reference, so it must be called before Run returns. The handle
  // comes in as a parameter because Run itself opens no controller.
  return RunAxisMove(kName, {parsed->axis, *options,
                             [&](std::int32_t handle, int axis, double timeout) {
                               return k450_home(handle, axis, method, 0, timeout, nullptr);
                             },
                             "cannot return " + letter, "returning " + letter + " to its origin"});
}

}  // namespace

const Command kHomeCommand = {kName, "return an axis to its origin", kHelp, Run};

}  // namespace k450_cli
