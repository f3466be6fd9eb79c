// Runs k450.exe (the one beside this program) to its end, its output and errors caught.
#ifndef TESTS_K450_CLI_WINDOWS_K450_EXE_RUN_H
#define TESTS_K450_CLI_WINDOWS_K450_EXE_RUN_H

#include <string>
#include <vector>

namespace k450_exe_test {

struct ExeResult {
  long status = -1;  // the exit code; -1 when it ran past the bound (it is then ended)
  std::string out;   // standard output without carriage returns
  std::string err;   // standard error without carriage returns
};

// k450.exe beside this program, or the one in `folder` (ending in a backslash), which is
// then also its working folder; `input` on its standard input through a pipe, which then
// ends (without input it has none).
ExeResult RunK450Exe(const std::vector<std::string>& args, const std::string& folder = "",
                     const std::string& input = "");

// The lines a k450sim.exe log at `path` says were received, in order.
std::vector<std::string> ReceivedLines(const std::string& path);

}  // namespace k450_exe_test

#endif
