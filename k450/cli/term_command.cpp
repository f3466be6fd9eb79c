// k450 term: an interactive terminal on the controller.
#include <chrono>
#include <cstdio>
#include <string>

#include "command_support.h"
#include "commands.h"
#include "controller.h"
#include "exit_status.h"
#include "k450.h"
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
    "the line \"exit\" ends it.\n";

// A line from standard input without its line end; nothing at the end of the input.
std::optional<std::string> ReadInputLine() {
  std::string line;
  int c = 0;
  while ((c = std::fgetc(stdin)) != EOF && c != '\n') line += static_cast<char>(c);
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool IsQuery(const std::string& line) {
  const std::size_t last = line.find_last_not_of(' ');
  return last != std::string::npos && line[last] == '?';
}

int Run(const std::vector<std::string>& args) {
  int status = 0;
  const std::optional<Arguments> parsed = ReadArguments(args, {}, kName, kHelp, status);
  if (!parsed) return status;
  if (!parsed->Positionals().empty()) return ReportUsage(kName, "it takes no arguments");
  Controller controller;
  if (const int failed = controller.Open(kName); failed != 0) return failed;
  const std::int32_t handle = controller.Handle();
  const bool prompting = InputIsTerminal();
  for (;;) {
    if (prompting) {
      std::fputs("k450> ", stdout);
      std::fflush(stdout);
    }
    const std::optional<std::string> line = ReadInputLine();
    if (!line) {
      if (prompting) std::fputs("\n", stdout);
      break;
    }
    if (*line == "exit") break;
    if (line->empty()) continue;
    if (IsQuery(*line)) {
      std::string reply;
      const auto start = std::chrono::steady_clock::now();
      const std::int32_t result = QueryLine(handle, *line, reply);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (result == K450_OK) {
        std::printf("%s    (%.1f ms)\n", reply.c_str(), ms);
      } else {
        std::fflush(stdout);
        ReportFailure(kName, "no answer to '" + *line + "'", result);
      }
    } else {
      const std::int32_t result = k450_send(handle, line->c_str());
      if (result != K450_OK) {
        std::fflush(stdout);
        ReportFailure(kName, "cannot send '" + *line + "'", result);
      }
    }
    std::fflush(stdout);
  }
  return kSuccess;
}

}  // namespace

const Command kTermCommand = {kName, "an interactive terminal: lines typed, replies timed", kHelp,
                              Run};

}  // namespace k450_cli
