#include "input_lines.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

namespace k450_cli {
namespace {

#ifdef _WIN32
// Ctrl+Z: where a console or a text file ends.
constexpr char kEndOfText = '\x1a';

// Up to `size` bytes of standard input; 0 at its end or on a failure.
std::size_t ReadSome(char* buffer, std::size_t size) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return 0;
  for (;;) {
    DWORD got = 0;
    SetLastError(ERROR_SUCCESS);
    const BOOL read = ReadFile(input, buffer, static_cast<DWORD>(size), &got, nullptr);
    if (read != 0 && got > 0) return got;
    // Ctrl+C or Ctrl+Break breaks off a console's read: the interrupt, not the end of input.
    if (GetLastError() == ERROR_OPERATION_ABORTED) continue;
    return 0;
  }
}
#else
std::size_t ReadSome(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got > 0) return static_cast<std::size_t>(got);
    if (got < 0 && errno == EINTR) continue;
    return 0;
  }
}
#endif

}  // namespace

struct InputLines::Queue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::string> lines;
  bool ended = false;

  void Add(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(std::move(line));
    arrived.notify_one();
  }
  void End() {
    const std::lock_guard<std::mutex> lock(mutex);
    ended = true;
    arrived.notify_one();
  }
};

InputLines::InputLines() : queue_(std::make_shared<Queue>()) {
  // The thread holds the queue too: the queue outlives this object as long as it reads.
  std::thread([queue = queue_] {
    std::string partial;
    char buffer[512];
    for (;;) {
      const std::size_t got = ReadSome(buffer, sizeof buffer);
      if (got == 0) break;
      for (std::size_t i = 0; i < got; ++i) {
#ifdef _WIN32
        if (buffer[i] == kEndOfText) {
          if (!partial.empty()) queue->Add(std::move(partial));
          queue->End();
          return;
        }
#endif
        if (buffer[i] == '\n') {
          queue->Add(std::move(partial));
          partial.clear();
        } else {
          partial += buffer[i];
        }
      }
    }
    // A last line without its line end still counts.
    if (!partial.empty()) queue->Add(std::move(partial));
    queue->End();
  }).detach();
}

InputLines::~InputLines() = default;

InputWait InputLines::Next(double seconds) {
  std::unique_lock<std::mutex> lock(queue_->mutex);
  queue_->arrived.wait_for(lock, std::chrono::duration<double>(seconds > 0 ? seconds : 0),
                           [this] { return !queue_->lines.empty() || queue_->ended; });
  InputWait next;
  if (!queue_->lines.empty()) {
    next.outcome = InputWait::Outcome::kLine;
    next.line = std::move(queue_->lines.front());
    queue_->lines.pop_front();
  } else if (queue_->ended) {
    next.outcome = InputWait::Outcome::kEnd;
  }
  return next;
}

}  // namespace k450_cli
