/*
 * Starts a child process with its standard output on a pipe, reads that pipe up to the first
 * newline to learn that the child is ready, and later ends it with a signal. pid_ and stdout_
 * carry the state between calls: -1 means that no child is left to signal, or no pipe end left to
 * close. A second class makes a temporary directory and names it in an environment variable, so it
 * must exist before the children that are to inherit it are started.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test_support {

SimProcess::SimProcess(const std::string& program, const std::vector<std::string>& args) {
  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the copy that dup2 makes on its standard
  // output does not carry the flag and survives the exec.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a write end, Ready() could never see end of file after the child
  // exits.
  close(out[1]);
  stdout_ = out[0];
  if (failed != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + program);
  }
}

SimProcess::~SimProcess() {
  if (pid_ > 0) Stop(SIGTERM);
  if (stdout_ >= 0) close(stdout_);
}

bool SimProcess::Ready(std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::string line;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd entry{stdout_, POLLIN, 0};
    // Waiting in slices of 100 ms lets a silent child still meet the deadline.
    if (poll(&entry, 1, 100) <= 0) continue;
    char c;
    const ssize_t got = read(stdout_, &c, 1);
    if (got <= 0) return false;  // the simulator ended before it was ready
    if (c == '\n') {
      devicePath_ = line;
      return true;
    }
    line.push_back(c);
  }
  return false;
}

void SimProcess::CloseOutput() {
  if (stdout_ >= 0) close(stdout_);
  stdout_ = -1;
}

int SimProcess::Stop(int signal, std::chrono::seconds bound) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Once reaped, the pid may be reused, so no later Stop() or destructor may signal it. After
      // a timeout pid_ stays set and Stop() can be called again.
      pid_ = -1;
      return status;
    }
    if (done < 0 && errno != EINTR) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

PrivateRoot::PrivateRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "stgtest-XXXXXX").string();
  // mkdtemp replaces the six X in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  setenv("STGLINK_DEVICE_ROOT", path_.c_str(), 1);
}

PrivateRoot::~PrivateRoot() {
  unsetenv("STGLINK_DEVICE_ROOT");
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
