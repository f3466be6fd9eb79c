/*
 * Forks a child that reads queries from one FIFO and writes prepared replies to another, with
 * blocking calls on both sides. The constructor connects the two processes, Ask makes one
 * exchange, and the destructor ends the child by closing the FIFO it reads. Each query must carry
 * exactly one carriage return, since the child counts those and not the writes.
 */
#include "fifo_echo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace bench_link {
namespace {

// Loops because write may take only part of the bytes; an interrupted call is retried with nothing
// lost.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// The child: one reply for every carriage return that comes, until the writer goes.
[[noreturn]] void Serve(const char* upPath, const char* downPath,
                        const std::vector<std::string>& replies) {
  const int up = open(upPath, O_RDONLY);
  const int down = open(downPath, O_WRONLY);
  if (up < 0 || down < 0) _exit(1);
  char buffer[256];
  std::size_t next = 0;
  for (;;) {
    const ssize_t got = read(up, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero means that the parent has closed its end, which is the normal way out.
    if (got <= 0) _exit(0);
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] != '\r') continue;
      const std::string& reply = replies[next];
      // With four replies next runs 0, 1, 2, 3 and then 0 again, so the caller's queries must keep
      // the same cycle.
      next = (next + 1) % replies.size();
      if (!WriteAll(down, reply.data(), reply.size())) _exit(1);
    }
  }
}

}  // namespace

FifoEcho::FifoEcho(const std::vector<std::string>& replies) {
  if (replies.empty()) throw std::invalid_argument("the floor needs a reply to give");
  std::string pattern = (std::filesystem::temp_directory_path() / "stgfloor-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  directory_ = pattern;
  const std::string up = directory_ + "/up";
  const std::string down = directory_ + "/down";
  if (mkfifo(up.c_str(), 0600) != 0 || mkfifo(down.c_str(), 0600) != 0) {
    throw std::runtime_error("cannot make the FIFOs in " + directory_);
  }
  child_ = fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) Serve(up.c_str(), down.c_str(), replies);
  // The same order as the child's, so the blocking opens pair up.
  toChild_ = open(up.c_str(), O_WRONLY | O_CLOEXEC);
  // Close-on-exec keeps programs started later from holding the write end open, which would hide
  // the end of input from the child.
  if (toChild_ >= 0) fromChild_ = open(down.c_str(), O_RDONLY | O_CLOEXEC);
  // fromChild_ is still -1 when the first open failed, so this one test covers both.
  if (fromChild_ < 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    if (toChild_ >= 0) close(toChild_);
    throw std::runtime_error("cannot open the FIFOs");
  }
}

FifoEcho::~FifoEcho() {
  // This must come before waitpid: the child leaves its read loop only at the end of input, and
  // the wait would otherwise never return.
  if (toChild_ >= 0) close(toChild_);
  if (fromChild_ >= 0) close(fromChild_);
  if (child_ > 0) waitpid(child_, nullptr, 0);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

bool FifoEcho::Ask(const std::string& query, std::string& reply) {
  if (!WriteAll(toChild_, query.data(), query.size())) return false;
  reply.clear();
  char buffer[256];
  while (reply.empty() || reply.back() != '\r') {
    const ssize_t got = read(fromChild_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace bench_link
