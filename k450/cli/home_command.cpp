// k450 home AXIS [--method K] [profile] [--no-wait] [--timeout S]: an origin return.
#include <cstdio>

#include "axis_names.h"
#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "interrupts.h"
#include "k450.h"
#include "motion_wait.h"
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
constexpr OptionSpec kOptions[] = {{"method", true}, {"initial", true},  {"rate", true},
                                   {"speed", true},  {"no-wait", false}, {"timeout", true}};

int Run(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<Arguments> parsed = ReadArguments(args, kOptions, kName, kHelp, status);
  if (!parsed) return status;
  if (parsed->Positionals().size() != 1) return ReportUsage(kName, "give one AXIS");
  const std::optional<int> axis = ReadAxis(kName, parsed->Positionals()[0], status);
  if (!axis) return status;
  std::int32_t method = 1;
  if (const std::optional<std::string> text = parsed->Value("method")) {
    const std::optional<std::int32_t> read = WholeNumber(*text, 1, 12);
    if (!read) return ReportUsage(kName, "--method must be 1 to 12, not '" + *text + "'");
    method = *read;
  }
  const std::optional<Profile> profile = ReadProfile(kName, *parsed, status);
  if (!profile) return status;
  const std::optional<double> timeout = ReadTimeout(kName, *parsed, status);
  if (!timeout) return status;
  const bool wait = !parsed->Has("no-wait");

  if (wait) HoldInterrupts();
  Controller controller;
  if (const int failed = controller.Open(kName); failed != 0) return failed;
  const std::int32_t handle = controller.Handle();
  const std::string letter = AxisLetter(*axis);
  if (const std::int32_t result = ApplyProfile(handle, *axis, *profile); result != K450_OK) {
    return ReportFailure(kName, "cannot set the drive profile of " + letter, result);
  }
  if (const int interrupt = AwaitInterrupt(0); interrupt != 0) return interrupt;
  const std::int32_t started = k450_home(handle, *axis, method, 0, *timeout, nullptr);
  if (started != K450_OK) return ReportFailure(kName, "cannot return " + letter, started);
  if (!wait) return kSuccess;

  const WaitOutcome outcome = WaitForAxis(kName, handle, *axis);
  if (outcome.interrupt != 0) return outcome.interrupt;
  if (outcome.result == K450_OK || outcome.result == K450_E_LIMIT) {
    std::printf("%d\n", static_cast<int>(outcome.position));
    std::fflush(stdout);
  }
  if (outcome.result != K450_OK) {
    return ReportFailure(kName, "returning " + letter + " to its origin", outcome.result);
  }
  return kSuccess;
}

}  // namespace

const Command kHomeCommand = {kName, "return an axis to its origin", kHelp, Run};

}  // namespace k450_cli
