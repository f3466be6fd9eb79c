/*
 * Polls the library until an axis has stopped, showing its position on a terminal and looking for
 * an interrupt before each poll and during the pause after it. The wait ends by itself, with the
 * library's result, or by an interrupt, which goes through StopForInterrupt. A caller has to look
 * at the interrupt first, since the result then tells only of the last poll, if there was one.
 */
#include "motion_wait.h"

#include <cstdio>
#include <string>

#include "axis_names.h"
#include "interrupts.h"
#include "k450.h"
#include "terminal.h"

namespace k450_cli {
namespace {

// The pause between two polls, in which an interrupt is taken at once.
constexpr double kPollPause = 0.02;

}  // namespace

int StopForInterrupt(std::string_view command, std::int32_t handle, int interrupt) {
  // Sent before anything is printed, so the axes do not wait for the terminal.
  const std::int32_t result = k450_stop(handle);
  InterruptHandled();
  ClearProgress();
  std::fprintf(stderr, "k450 %.*s: interrupted; %s\n", static_cast<int>(command.size()),
               command.data(),
               result == K450_OK ? "the stop command has been sent"
                                 : "the stop command could not be sent: stop the axes by hand");
  return interrupt;
}

WaitOutcome WaitForAxis(std::string_view command, std::int32_t handle, int axis) {
  WaitOutcome outcome;
  const bool showing = OutputIsTerminal();
  for (;;) {
    if (const int interrupt = AwaitInterrupt(0); interrupt != 0) {
      outcome.interrupt = StopForInterrupt(command, handle, interrupt);
      return outcome;
    }
    std::int32_t done = 0;
    outcome.result = k450_wait_poll(handle, axis, &done, &outcome.position);
    // A failed poll ends the wait as well, and its result goes to the caller.
    if (done != 0 || outcome.result != K450_OK) break;
    if (showing) {
      std::int32_t position = 0;
      // A failed read here only skips one update; the outcome is left alone.
      if (k450_position(handle, axis, &position) == K450_OK) {
        ShowProgress(std::string(AxisLetter(axis)) + " " + std::to_string(position));
      }
    }
    if (const int interrupt = AwaitInterrupt(kPollPause); interrupt != 0) {
      outcome.interrupt = StopForInterrupt(command, handle, interrupt);
      return outcome;
    }
  }
  ClearProgress();
  return outcome;
}

}  // namespace k450_cli
