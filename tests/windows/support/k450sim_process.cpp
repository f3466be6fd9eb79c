#include "k450sim_process.h"

#include <chrono>
#include <stdexcept>

#include "stglink_library.h"

namespace wine_test {
namespace {

// A pipe whose one end (`inherited`) the child gets; the other end stays ours alone.
void MakePipe(HANDLE& read, HANDLE& write, bool childReads) {
  if (CreatePipe(&read, &write, nullptr, 0) == 0) throw std::runtime_error("CreatePipe failed");
  // CreatePipe without attributes makes both ends private. If the child also inherited our end of
  // its input, closing ours would never bring it end of file.
  SetHandleInformation(childReads ? read : write, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

// Null when there is no standard error to copy; the caller then has nothing to close.
HANDLE InheritableCopy(HANDLE handle) {
  HANDLE copy = nullptr;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                      DUPLICATE_SAME_ACCESS) == 0) {
    return nullptr;
  }
  return copy;
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args, const std::string& name) {
  const std::string program = FolderOf(nullptr) + name;
  std::string commandLine = "\"" + program + "\" --stop-on-eof";
  for (const std::string& arg : args) commandLine += " \"" + arg + "\"";

  HANDLE childInput = nullptr;
  HANDLE childOutput = nullptr;
  MakePipe(childInput, input_, true);
  MakePipe(output_, childOutput, false);
  HANDLE childError = InheritableCopy(GetStdHandle(STD_ERROR_HANDLE));

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childInput;
  startup.hStdOutput = childOutput;
  startup.hStdError = childError;
  PROCESS_INFORMATION started{};
  const BOOL ok = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &started);
  // The child's ends are the child's alone: its output ends when it does.
  CloseHandle(childInput);
  CloseHandle(childOutput);
  if (childError != nullptr) CloseHandle(childError);
  if (ok == 0) {
    const DWORD code = GetLastError();
    // No destructor runs for an object whose constructor throws, so our two ends are closed here.
    CloseHandle(input_);
    CloseHandle(output_);
    throw std::runtime_error("cannot start " + program + ": Windows error " + std::to_string(code));
  }
  CloseHandle(started.hThread);
  process_ = started.hProcess;
  reader_ = std::thread([this] { ReadOutput(); });
}

SimProcess::~SimProcess() {
  if (!Ended()) Stop();
  if (input_ != nullptr) CloseHandle(input_);
  reader_.join();  // its output has ended with the process
  CloseHandle(output_);
  CloseHandle(process_);
}

// Goes on reading after the ready line, so the child cannot block on a full pipe. The lock is not
// held during ReadFile.
void SimProcess::ReadOutput() {
  char buffer[512];
  DWORD got = 0;
  while (ReadFile(output_, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
    const std::lock_guard<std::mutex> lock(mutex_);
    outputText_.append(buffer, got);
    changed_.notify_all();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  outputEnded_ = true;
  changed_.notify_all();
}

// Wakes at the first newline or at the end of the output. "abc\r\n" gives the path "abc"; text
// that ends without a newline gives false.
bool SimProcess::Ready(DWORD boundMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  const bool lineCame = changed_.wait_for(lock, std::chrono::milliseconds(boundMs), [this] {
    return outputText_.find('\n') != std::string::npos || outputEnded_;
  });
  const std::size_t end = outputText_.find('\n');
  if (!lineCame || end == std::string::npos) return false;
  devicePath_ = outputText_.substr(0, end);
  if (!devicePath_.empty() && devicePath_.back() == '\r') devicePath_.pop_back();
  return true;
}

bool SimProcess::WriteLine(const std::string& line) {
  if (input_ == nullptr) return false;
  const std::string bytes = line + "\n";
  const auto size = static_cast<DWORD>(bytes.size());
  DWORD written = 0;
  return WriteFile(input_, bytes.data(), size, &written, nullptr) != 0 && written == size;
}

std::optional<std::string> SimProcess::OutputLine(std::size_t index, DWORD boundMs) {
  // Where line `index` begins and ends in the output so far; npos while it has not all come.
  const auto find = [this, index](std::size_t& begin) {
    begin = 0;
    for (std::size_t line = 0; line < index; ++line) {
      const std::size_t end = outputText_.find('\n', begin);
      if (end == std::string::npos) return std::string::npos;
      begin = end + 1;
    }
    return outputText_.find('\n', begin);
  };
  std::unique_lock<std::mutex> lock(mutex_);
  std::size_t begin = 0;
  changed_.wait_for(lock, std::chrono::milliseconds(boundMs),
                    [&] { return find(begin) != std::string::npos || outputEnded_; });
  const std::size_t end = find(begin);
  if (end == std::string::npos) return std::nullopt;
  std::string line = outputText_.substr(begin, end - begin);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

long SimProcess::Stop(DWORD boundMs) {
  if (input_ != nullptr) {
    CloseHandle(input_);
    // Nulled so that a second Stop() or the destructor does not close it again.
    input_ = nullptr;
  }
  if (!Ended(boundMs)) {
    TerminateProcess(process_, 99);
    // TerminateProcess only starts the ending; the wait makes sure of it.
    WaitForSingleObject(process_, INFINITE);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return static_cast<long>(code);
}

void SimProcess::Kill() {
  TerminateProcess(process_, 137);
  WaitForSingleObject(process_, INFINITE);
}

bool SimProcess::Ended(DWORD boundMs) const {
  return WaitForSingleObject(process_, boundMs) == WAIT_OBJECT_0;
}

}  // namespace wine_test
