/*
 * Carries a move of one axis from its options to an exit status. ReadMoveOptions checks the
 * options without touching the controller. RunAxisMove goes through OpenForMove, so that the
 * profile is set before move.start is called, and then waits with WaitForAxis unless told not to.
 * A step that fails ends the run with its own exit status.
 */
#include "axis_move.h"

#include "axis_names.h"
#include "exit_status.h"
#include "interrupts.h"
#include "k450.h"
#include "motion_wait.h"

namespace k450_cli {

std::optional<MoveOptions> ReadMoveOptions(std::string_view command, const Arguments& args,
                                           int& status) {
  const std::optional<Profile> profile = ReadProfile(command, args, status);
  if (!profile) return std::nullopt;
  const std::optional<double> timeout = ReadTimeout(command, args, status);
  if (!timeout) return std::nullopt;
  return MoveOptions{*profile, *timeout, !args.Has("no-wait")};
}

int OpenForMove(std::string_view command, Controller& controller, int axis,
                const Profile& profile) {
  if (const int failed = controller.Open(command); failed != 0) return failed;
  if (const std::int32_t result = ApplyProfile(controller.Handle(), axis, profile);
      result != K450_OK) {
    return ReportFailure(
        command, std::string("cannot set the drive profile of ") + AxisLetter(axis), result);
  }
  return kSuccess;
}

int RunAxisMove(std::string_view command, const AxisMove& move) {
  // Comes before the opening so that an interrupt during the opening or the profile is still there
  // for AwaitInterrupt to find.
  if (move.options.wait) HoldInterrupts();
  Controller controller;
  if (const int failed = OpenForMove(command, controller, move.axis, move.options.profile);
      failed != 0) {
    return failed;
  }
  const std::int32_t handle = controller.Handle();
  // An interrupt before the move goes out: nothing to stop.
  if (const int interrupt = AwaitInterrupt(0); interrupt != 0) return interrupt;
  const std::int32_t started = move.start(handle, move.axis, move.options.timeout);
  if (started != K450_OK) return ReportFailure(command, move.cannotStart, started);
  if (!move.options.wait) return kSuccess;

  const WaitOutcome outcome = WaitForAxis(command, handle, move.axis);
  // An interrupt outranks the move's result: its status is returned and no count is printed.
  if (outcome.interrupt != 0) return outcome.interrupt;
  // A move that ended on a limit prints its count here and is then still reported as a failure.
  if (outcome.result == K450_OK || outcome.result == K450_E_LIMIT) PrintCount(outcome.position);
  if (outcome.result != K450_OK) return ReportFailure(command, move.during, outcome.result);
  return kSuccess;
}

}  // namespace k450_cli
