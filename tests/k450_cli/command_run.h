// Runs the real k450 program for a test, its output and errors caught in files of the
// test's own folder.
#ifndef TESTS_K450_CLI_COMMAND_RUN_H
#define TESTS_K450_CLI_COMMAND_RUN_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace k450_cli_test {

struct CommandResult {
  int status = -1;  // the exit status; 128 + N when signal N ended it; -1 when it hung
  std::string out;
  std::string err;
};

// Whether the standard input ends after what was written on it, or stays open (a terminal
// where nothing more is typed) until the command has ended.
enum class InputEnd { kEnds, kStaysOpen };

// k450 (or the copy at `program`) with `args`, started in the test's environment; `input`
// on its standard input, which then ends or stays open as `end` says.
class RunningCommand {
 public:
  RunningCommand(const std::vector<std::string>& args, const std::string& folder,
                 const std::string& input = "", InputEnd end = InputEnd::kEnds,
                 const std::string& program = K450_PROGRAM);
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;
  // Kills it if it still runs.
  ~RunningCommand();

  void Signal(int signal) const;
  // Writes `text` on its standard input, which stays open (small texts only).
  void Type(const std::string& text) const;
  // What it has written on standard output so far.
  std::string OutputSoFar() const;
  // Waits for its end (killing it past the bound) and gives what it did.
  CommandResult Finish(std::chrono::seconds bound);

 private:
  void CloseInput();

  pid_t pid_ = -1;
  int input_ = -1;  // the open end of its standard input, while it stays open
  std::string outPath_;
  std::string errPath_;
};

// Runs k450 to its end within the generous bound.
CommandResult RunK450(const std::vector<std::string>& args, const std::string& folder,
                      const std::string& input = "", const std::string& program = K450_PROGRAM);

// Runs k450 to its end within the generous bound with its standard output on a terminal (a
// pseudo-terminal of its own): `out` is what the terminal received.
CommandResult RunK450OnTerminal(const std::vector<std::string>& args, const std::string& folder);

// What a test prints about a run that went wrong.
std::string Describe(const CommandResult& result);

}  // namespace k450_cli_test

#endif
