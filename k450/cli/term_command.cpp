// k450 term: an interactive terminal on the controller.
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "input_lines.h"
#include "interrupts.h"
#include "k450.h"
#include "motion_wait.h"
#include "raw_reply.h"
#include "terminal.h"

namespace k450_cli {
namespace {

constexpr const char* kName = "term";
constexpr const char* kHelp =
    "Usage: k450 term\n"
    "Reads lines from standard input and sends each to the controller. A line that\n"
    "ends in \"?\" is a query: its reply is printed with the time it took, as\n"
    "  REPLY    (12.3 ms)\n"
    "Any other line is a command and prints nothing. A failure is printed and the\n"
    "terminal goes on. Ctrl+D (Ctrl+Z and Enter on Windows), the end of the input or\n"
    "the line \"exit\" ends it. Ctrl+C (or SIGTERM) while it waits for a line sends\n"
    "the stop command and ends with status 130 (143); a line being sent or a query\n"
    "being answered completes first.\n";
// How often the wait for a line looks for an interrupt.
constexpr double kLookPause = 0.05;

// Spaces after the question mark do not count, so "Axis1:SB1? " is still a query. A line of spaces
// alone has no last character to look at and is treated as a command.
bool IsQuery(const std::string& line) {
  const std::size_t last = line.find_last_not_of(' ');
  return last != std::string::npos && line[last] == '?';
}

int Run(const std::vector<std::string>& args) {
  int status = 0;
  if (!ReadNoArguments(args, kName, kHelp, status)) return status;
  // A move line typed here runs on until stopped: an interrupt stops the axes, as it does
  // during a wait.
  HoldInterrupts();
  Controller controller;
  if (const int failed = controller.Open(kName); failed != 0) return failed;
  const std::int32_t handle = controller.Handle();
  // The prompt is left out when input comes from a pipe or a file, so the output then holds
  // replies alone.
  const bool prompting = InputIsTerminal();
  InputLines input;
  for (;;) {
    if (prompting) {
      std::fputs("k450> ", stdout);
      // The prompt has no newline, so without the flush it could stay in the buffer while the
      // program waits.
      std::fflush(stdout);
    }
    InputWait next;
    // The wait is cut into slices of kLookPause, 0.05 seconds, with a look for an interrupt before
    // each one. Without the slices, an interrupt would go unnoticed until the next line came.
    while (next.outcome == InputWait::Outcome::kNothingYet) {
      if (const int interrupt = AwaitInterrupt(0); interrupt != 0) {
        return StopForInterrupt(kName, handle, interrupt);
      }
      next = input.Next(kLookPause);
    }
    if (next.outcome == InputWait::Outcome::kEnd) {
      // Ends the prompt's line, so that the shell's own prompt starts on a new one.
      if (prompting) std::fputs("\n", stdout);
      break;
    }
    const std::string line = std::move(next.line);
    // Only the exact word ends the terminal; with a space around it, the line is sent like any
    // other.
    if (line == "exit") break;
    if (line.empty()) continue;
    if (IsQuery(line)) {
      std::string reply;
      // steady_clock does not jump when the system's time is set. The time covers all of
      // QueryLine, from sending the line to the reply copied into the string.
      const auto start = std::chrono::steady_clock::now();
      const std::int32_t result = QueryLine(handle, line, reply);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (result == K450_OK) {
        std::printf("%s    (%.1f ms)\n", reply.c_str(), ms);
      } else {
        // Replies already printed go out before the error line, which keeps the two streams in
        // order when they share a terminal or a file.
        std::fflush(stdout);
        ReportFailure(kName, "no answer to '" + line + "'", result);
      }
    } else {
      const std::int32_t result = k450_send(handle, line.c_str());
      if (result != K450_OK) {
        std::fflush(stdout);
        ReportFailure(kName, "cannot send '" + line + "'", result);
      }
    }
    // Output to a pipe is buffered in blocks; the flush lets a program at the other end read each
    // reply before it sends its next line.
    std::fflush(stdout);
  }
  // One that came during the last exchange is not lost at the end.
  if (const int interrupt = AwaitInterrupt(0); interrupt != 0) {
    return StopForInterrupt(kName, handle, interrupt);
  }
  // Lines that failed were reported as they came and do not change the exit status.
  return kSuccess;
}

}  // namespace

const Command kTermCommand = {kName, "an interactive terminal: lines typed, replies timed", kHelp,
                              Run};

}  // namespace k450_cli
