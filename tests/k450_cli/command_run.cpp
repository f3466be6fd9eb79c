#include "command_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "file_text.h"
#include "generous_bound.h"

extern char** environ;

namespace k450_cli_test {
namespace {

std::atomic<int> runs{0};

}  // namespace

RunningCommand::RunningCommand(const std::vector<std::string>& args, const std::string& folder,
                               const std::string& input, const std::string& program) {
  const std::string stem = folder + "/k450-run-" + std::to_string(++runs);
  outPath_ = stem + ".out";
  errPath_ = stem + ".err";
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The signals as a shell starts a command in the foreground: none blocked or ignored.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const int failed =
      posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  if (failed != 0) {
    close(in[1]);
    pid_ = -1;
    throw std::runtime_error("cannot start " + program);
  }
  // Small inputs only: they fit in the pipe at once.
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    close(in[1]);
    throw std::runtime_error("cannot write k450's input");
  }
  close(in[1]);
}

RunningCommand::~RunningCommand() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void RunningCommand::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

std::string RunningCommand::OutputSoFar() const { return test_support::ReadFileText(outPath_); }

CommandResult RunningCommand::Finish(std::chrono::seconds bound) {
  CommandResult result;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid_, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == pid_) {
    pid_ = -1;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  } else {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  result.out = test_support::ReadFileText(outPath_);
  result.err = test_support::ReadFileText(errPath_);
  return result;
}

CommandResult RunK450(const std::vector<std::string>& args, const std::string& folder,
                      const std::string& input, const std::string& program) {
  RunningCommand command(args, folder, input, program);
  return command.Finish(test_support::kGenerousBound);
}

std::string Describe(const CommandResult& result) {
  return "status " + std::to_string(result.status) + ", output:\n" + result.out + "errors:\n" +
         result.err;
}

}  // namespace k450_cli_test
