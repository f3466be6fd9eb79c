/*
 * Starts a program with its standard output on a pipe, takes the first line it prints as the
 * device path, and stops it again on destruction. A constructor that fails leaves no process
 * behind.
 */
#include "sim_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace bench_link {
namespace {

using Clock = std::chrono::steady_clock;
// Bounds both the wait for the first line and the wait for the process to end after SIGTERM.
constexpr std::chrono::seconds kReadyBound{20};

// Reads one line from `fd` within the bound; false when the writer ended or fell silent.
bool ReadLine(int fd, std::string& line) {
  const auto deadline = Clock::now() + kReadyBound;
  while (Clock::now() < deadline) {
    pollfd entry{fd, POLLIN, 0};
    // A timeout or an interrupted poll only leads back to the deadline check.
    if (poll(&entry, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    line.push_back(c);
  }
  return false;
}

}  // namespace

SimChild::SimChild(const std::string& program) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate on standard output stays open across the exec, while the pipe's original
  // descriptors close there.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::string name = program;
  std::vector<char*> argv{name.data(), nullptr};
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy closed, the read sees the end of the pipe if the program dies before printing a
  // line.
  close(out[1]);
  const bool ready = failed == 0 && ReadLine(out[0], devicePath_);
  close(out[0]);
  if (failed != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + program);
  }
  if (!ready) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error(program + " did not get ready");
  }
}

SimChild::~SimChild() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + kReadyBound;
  while (Clock::now() < deadline) {
    // Polls without blocking, so that a process that ignores SIGTERM can still be killed after the
    // bound.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

}  // namespace bench_link
