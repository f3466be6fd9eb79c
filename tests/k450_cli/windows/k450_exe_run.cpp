/*
 * Starts k450.exe as a child process with its output streams on pipes, waits for it up to a bound,
 * and hands back its exit code and what it printed. One reader thread per output empties the pipes
 * while the parent waits, so a full pipe cannot hold the child up. The threads end when the last
 * write end of their pipe is closed, which is why handles are closed in a fixed order. A separate
 * function picks the received lines out of a simulator log.
 */
#include "k450_exe_run.h"

#include <windows.h>

#include <fstream>
#include <stdexcept>
#include <thread>

#include "stglink_library.h"

namespace k450_exe_test {
namespace {

// Far longer than any run here takes.
constexpr DWORD kRunBoundMs = 60000;

std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

// Reads `pipe` to its end in a thread of its own.
class PipeReader {
 public:
  explicit PipeReader(HANDLE pipe)
      : thread_([this, pipe] {
          char buffer[512];
          DWORD got = 0;
          while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
            text_.append(buffer, got);
          }
        }) {}
  // Joins first, so text_ is read only after the thread has stopped writing to it. Must be called
  // exactly once: a second join throws, and destroying an unjoined thread ends the program.
  std::string Finish() {
    thread_.join();
    return WithoutCarriageReturns(text_);
  }

 private:
  // Declared before thread_, since members are built in this order and the thread appends here as
  // soon as it starts.
  std::string text_;
  std::thread thread_;
};

}  // namespace

ExeResult RunK450Exe(const std::vector<std::string>& args, const std::string& folder,
                     const std::string& input) {
  const std::string program = (folder.empty() ? wine_test::FolderOf(nullptr) : folder) + "k450.exe";
  std::string commandLine = "\"" + program + "\"";
  for (const std::string& arg : args) commandLine += " \"" + arg + "\"";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
  if (CreatePipe(&outRead, &outWrite, &inherit, 0) == 0 ||
      CreatePipe(&errRead, &errWrite, &inherit, 0) == 0) {
    throw std::runtime_error("CreatePipe failed");
  }
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  HANDLE inRead = nullptr, inWrite = nullptr;
  if (!input.empty()) {
    // Small inputs only: they fit in the pipe at once.
    if (CreatePipe(&inRead, &inWrite, &inherit, static_cast<DWORD>(input.size())) == 0) {
      throw std::runtime_error("CreatePipe failed");
    }
    // A child that inherited this write end would hold its own input open and wait forever for its
    // end.
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    DWORD written = 0;
    WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(inWrite);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION started{};
  const BOOL ok =
      CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &started);
  // The child has its own copies now. If the parent kept these, ReadFile would not report the end
  // of the pipe and Finish would hang.
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (inRead != nullptr) CloseHandle(inRead);
  if (ok == 0) {
    CloseHandle(outRead);
    CloseHandle(errRead);
    throw std::runtime_error("cannot start " + program);
  }
  CloseHandle(started.hThread);
  PipeReader out(outRead);
  PipeReader err(errRead);
  ExeResult result;
  if (WaitForSingleObject(started.hProcess, kRunBoundMs) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    result.status = static_cast<long>(code);
  } else {
    TerminateProcess(started.hProcess, 1);
    WaitForSingleObject(started.hProcess, INFINITE);
  }
  CloseHandle(started.hProcess);
  result.out = out.Finish();
  result.err = err.Finish();
  CloseHandle(outRead);
  CloseHandle(errRead);
  return result;
}

std::vector<std::string> ReceivedLines(const std::string& path) {
  std::ifstream log(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string entry;
  while (std::getline(log, entry)) {
    if (!entry.empty() && entry.back() == '\r') entry.pop_back();
    const std::size_t stampEnd = entry.find(' ');
    // The first space ends the stamp, and " < " must begin there: "12 < Stop 0" yields "Stop 0",
    // while "12 > 250" is skipped.
    if (stampEnd == std::string::npos || entry.compare(stampEnd, 3, " < ") != 0) continue;
    lines.push_back(entry.substr(stampEnd + 3));
  }
  return lines;
}

}  // namespace k450_exe_test
