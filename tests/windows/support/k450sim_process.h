// Runs a real k450sim.exe (the one beside this program) for a test or a benchmark: starts
// it, waits for its ready line, stops it by ending its standard input, or kills it. Any
// program beside this one that takes --stop-on-eof and prints a ready line runs the same way,
// and one that answers lines on its standard input can be talked to line by line.
#ifndef TESTS_WINDOWS_SUPPORT_K450SIM_PROCESS_H
#define TESTS_WINDOWS_SUPPORT_K450SIM_PROCESS_H

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wine_test {

class SimProcess {
 public:
  // Starts `program` --stop-on-eof with `args`; its errors go to this program's standard
  // error. Call Ready() next.
  explicit SimProcess(const std::vector<std::string>& args = {},
                      const std::string& program = "k450sim.exe");
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  // Stops the simulator if it still runs.
  ~SimProcess();

  // Waits for the ready line; false when the process ended or the bound passed first.
  bool Ready(DWORD boundMs = 20000);
  // The device path from the ready line.
  const std::string& DevicePath() const { return devicePath_; }

  // Writes `line` and a line feed to its standard input; false when that fails.
  bool WriteLine(const std::string& line);
  // Line `index` of its output (0: the ready line) without its line end, once it has come;
  // nothing when the output ended or the bound passed first.
  std::optional<std::string> OutputLine(std::size_t index, DWORD boundMs = 20000);

  // Ends its standard input, as a stop request, and waits for it to end: its exit code, or
  // -1 when it ran on past the bound (it is then terminated).
  long Stop(DWORD boundMs = 20000);
  // Ends it at once, as a crash would, and waits until it has gone.
  void Kill();
  // Whether it has ended, waiting up to `boundMs`.
  bool Ended(DWORD boundMs = 0) const;

 private:
  void ReadOutput();

  HANDLE process_ = nullptr;
  HANDLE input_ = nullptr;   // our end of its standard input
  HANDLE output_ = nullptr;  // our end of its standard output
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string outputText_;
  bool outputEnded_ = false;
  std::string devicePath_;
};

}  // namespace wine_test

#endif
