// k450 jog AXIS cw|ccw --for SECONDS [profile]: a continuous move, stopped after a time.
#include <chrono>
#include <cstdio>

#include "axis_move.h"
#include "axis_names.h"
#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "interrupts.h"
#include "k450.h"
#include "motion_wait.h"
#include "number_arguments.h"
#include "terminal.h"

namespace k450_cli {
namespace {

constexpr const char* kName = "jog";
constexpr const char* kHelp =
    "Usage: k450 jog AXIS cw|ccw --for SECONDS [--initial L] [--rate R] [--speed F]\n"
    "Moves the axis continuously in the direction given, sends the stop command after\n"
    "SECONDS (a decimal number) and prints the position count reached. The jog ends\n"
    "early when the axis stops by itself: on a limit (status 7), or when it did not\n"
    "start (status 8). Ctrl+C (or SIGTERM) sends the stop command at once and ends\n"
    "with status 130 (143).\n"
    "  --for SECONDS  how long the axis moves; required\n" K450_CLI_PROFILE_HELP;
// --for is marked here only as taking a value; that it must be present is checked in Run.
constexpr OptionRule kOptions[] = {
    {"for", true}, {"initial", true}, {"rate", true}, {"speed", true}};
// How often the axis is looked at while it runs.
constexpr double kLookPause = 0.05;
// The longest jog one may ask for: a day.
constexpr double kLongestJog = 86400;

// Gives nothing for other spellings, mixed case such as "Cw" among them, which the caller reports
// as a usage error.
std::optional<int> Direction(std::string_view text) {
  if (text == "cw" || text == "CW") return K450_CW;
  if (text == "ccw" || text == "CCW") return K450_CCW;
  return std::nullopt;
}

// Checks all arguments, starts the jog, then looks at the axis in short slices until the time is
// up, the axis stands still, a query fails or an interrupt comes. How the loop ended, together
// with the start position and the limit flags, decides the exit status.
int Run(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<AxisArguments> parsed =
      ReadAxisArguments(args, kOptions, kName, kHelp, 2, "give AXIS and cw or ccw", status);
  if (!parsed) return status;
  // Index 1 exists because ReadAxisArguments was asked for exactly two arguments standing on their
  // own.
  const std::string& directionText = parsed->args.Positionals()[1];
  const std::optional<int> direction = Direction(directionText);
  if (!direction) {
    return ReportUsage(kName, "the direction must be cw or ccw, not '" + directionText + "'");
  }
  const std::optional<std::string> forText = parsed->args.Value("for");
  if (!forText) return ReportUsage(kName, "give --for SECONDS: how long the axis moves");
  const std::optional<double> seconds = Seconds(*forText, kLongestJog);
  if (!seconds) {
    return ReportUsage(
        kName, "--for must be a number of seconds above 0, up to 86400, not '" + *forText + "'");
  }
  const std::optional<Profile> profile = ReadProfile(kName, parsed->args, status);
  if (!profile) return status;
  const int axis = parsed->axis;

  // Held before the controller is opened, so that a Ctrl+C from here on stays pending until it is
  // looked for and cannot end the program between starting the axis and stopping it.
  HoldInterrupts();
  Controller controller;
  if (const int failed = OpenForMove(kName, controller, axis, *profile); failed != 0) {
    return failed;
  }
  const std::int32_t handle = controller.Handle();
  const std::string letter = AxisLetter(axis);
  // Kept to tell afterwards whether the axis moved at all.
  std::int32_t start = 0;
  if (const std::int32_t result = k450_position(handle, axis, &start); result != K450_OK) {
    return ReportFailure(kName, "cannot read " + letter, result);
  }
  // The last look before the axis is set going. Nothing has been started yet, so an interrupt
  // returns here without a stop command.
  if (const int interrupt = AwaitInterrupt(0); interrupt != 0) return interrupt;
  if (const std::int32_t result = k450_jog(handle, axis, *direction); result != K450_OK) {
    return ReportFailure(kName, "cannot jog " + letter, result);
  }

  using Clock = std::chrono::steady_clock;
  // The time counts from the return of k450_jog, on a steady clock that changes to the system time
  // do not shift.
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(*seconds));
  bool stoppedByItself = false;
  std::int32_t failure = K450_OK;
  for (;;) {
    // Computed anew each round, so the time spent talking to the controller counts towards the jog
    // instead of lengthening it.
    const double left = std::chrono::duration<double>(end - Clock::now()).count();
    if (left <= 0) break;
    // The pause is also the wait for an interrupt, so Ctrl+C cuts it short. The last slice shrinks
    // to what is left: with 0.02 s to go it waits 0.02 s, not 0.05 s.
    if (const int interrupt = AwaitInterrupt(left < kLookPause ? left : kLookPause);
        interrupt != 0) {
      return StopForInterrupt(kName, handle, interrupt);
    }
    std::int32_t moving = 0;
    failure = k450_axis_moving(handle, axis, &moving);
    // Leaves the loop rather than returning, so that the stop command is still sent before the
    // failure is reported.
    if (failure != K450_OK) break;
    if (moving == 0) {
      stoppedByItself = true;
      break;
    }
    std::int32_t position = 0;
    // This reading only feeds the progress display, so a failure is passed over and the jog goes
    // on.
    if (k450_position(handle, axis, &position) == K450_OK) {
      ShowProgress(letter + " " + std::to_string(position));
    }
  }
  ClearProgress();
  // Whatever ended the jog, the stop command goes out. A jog that moved nothing did not
  // start (whatever limit it stands on); one that moved and stopped by itself met a limit.
  const std::int32_t stopped = k450_stop(handle);
  // The lost axis is reported ahead of a failed stop, since only one line and one status can be
  // given.
  if (failure != K450_OK) return ReportFailure(kName, "lost the axis " + letter, failure);
  if (stopped != K450_OK) {
    return ReportFailure(kName, "cannot send the stop command: stop the axes by hand", stopped);
  }
  // Flags and position are read after the stop command, and the count printed is this reading, not
  // the last one shown as progress.
  std::int32_t flags = 0;
  if (const std::int32_t result =
          k450_status(handle, axis, &flags, nullptr, nullptr, nullptr, nullptr, 0);
      result != K450_OK) {
    return ReportFailure(kName, "cannot read the status of " + letter, result);
  }
  std::int32_t position = 0;
  if (const std::int32_t result = k450_position(handle, axis, &position); result != K450_OK) {
    return ReportFailure(kName, "cannot read " + letter, result);
  }
  constexpr std::int32_t kLimits = K450_STATUS_CW_LIMIT | K450_STATUS_CCW_LIMIT |
                                   K450_STATUS_CW_SOFT_LIMIT | K450_STATUS_CCW_SOFT_LIMIT;
  // Tested before the limit flags, because an axis already standing on a limit has its flag set
  // without having moved: started at 500 and still at 500, it gives kNotStarted, not kLimit. A jog
  // that ran its full time is not judged this way, even if the count is unchanged.
  if (stoppedByItself && position == start) {
    std::fprintf(stderr,
                 "k450 jog: the controller did not start the jog of %s; check the axis with "
                 "'k450 status': it may stand on a limit, have no stage or not be selectable\n",
                 letter.c_str());
    return kNotStarted;
  }
  // Needs both conditions: a limit flag found after a jog that ran its full time does not change
  // the status. The count still goes to standard output, apart from the message.
  if (stoppedByItself && (flags & kLimits) != 0) {
    PrintCount(position);
    std::fprintf(stderr,
                 "k450 jog: the jog of %s ended on a limit; move the axis back the other way "
                 "('k450 status' shows which limit)\n",
                 letter.c_str());
    return kLimit;
  }
  // Reached when the time ran out, and also when the axis moved, stopped by itself and shows no
  // limit flag.
  PrintCount(position);
  return kSuccess;
}

}  // namespace

const Command kJogCommand = {kName, "move an axis continuously for a time", kHelp, Run};

}  // namespace k450_cli
