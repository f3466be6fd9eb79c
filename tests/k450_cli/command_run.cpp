/*
 * Starts the k450 program as a child process with posix_spawn and gathers its exit status and what
 * it wrote. RunningCommand feeds standard input through a pipe and sends both outputs to files,
 * which Finish reads once the child has been reaped; RunK450 does the two steps in one call.
 * RunK450OnTerminal goes its own way and collects standard output from a pseudo-terminal while the
 * program runs. Both paths take the numbers in their file names from one counter, so runs that
 * share a folder within one test process keep separate files.
 */
#include "command_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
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
                               const std::string& input, InputEnd end, const std::string& program) {
  const std::string stem = folder + "/k450-run-" + std::to_string(++runs);
  outPath_ = stem + ".out";
  errPath_ = stem + ".err";
  int in[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child, which gets just the copy made
  // on its standard input. If it inherited the writing end, it would never see its input end.
  if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of `words`, so `words` must not change or go away before the
  // spawn.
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
  // A signal ignored in the parent stays ignored across exec, so without this a test's SIGINT
  // might do nothing.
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
    // A constructor that throws gets no destructor call, so the writing end is closed by hand
    // here.
    close(in[1]);
    pid_ = -1;
    throw std::runtime_error("cannot start " + program);
  }
  // Small inputs only: they fit in the pipe at once.
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    close(in[1]);
    throw std::runtime_error("cannot write k450's input");
  }
  if (end == InputEnd::kStaysOpen) {
    input_ = in[1];
  } else {
    close(in[1]);
  }
}

RunningCommand::~RunningCommand() {
  // The guard matters: kill with -1 would signal every process this user may signal. Finish sets
  // pid_ to -1 once the child is reaped, since the system may then give its number to another
  // process.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  CloseInput();
}

void RunningCommand::CloseInput() {
  if (input_ >= 0) close(input_);
  // Finish closes the input and the destructor calls this again; the -1 keeps that second call
  // from closing a descriptor that has since been reused.
  input_ = -1;
}

void RunningCommand::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

void RunningCommand::Type(const std::string& text) const {
  // A partial write counts as a failure too, as does a command whose input was already ended.
  if (input_ < 0 || write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("cannot write k450's input");
  }
}

std::string RunningCommand::OutputSoFar() const { return test_support::ReadFileText(outPath_); }

CommandResult RunningCommand::Finish(std::chrono::seconds bound) {
  CommandResult result;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  pid_t ended = 0;
  // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended, so this
  // looks every 10 ms until the bound.
  while ((ended = waitpid(pid_, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == pid_) {
    pid_ = -1;
    // Signal 2 (SIGINT) gives 130 and signal 9 gives 137. A program that catches SIGINT and exits
    // with 130 by itself looks the same here.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  } else {
    // Past the bound the child is killed and result.status keeps its -1, which is how a caller
    // tells a hang from an exit.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // Closed only after the child has ended, so with kStaysOpen the program sees no end of input
  // during the wait.
  CloseInput();
  result.out = test_support::ReadFileText(outPath_);
  result.err = test_support::ReadFileText(errPath_);
  return result;
}

CommandResult RunK450(const std::vector<std::string>& args, const std::string& folder,
                      const std::string& input, const std::string& program) {
  RunningCommand command(args, folder, input, InputEnd::kEnds, program);
  return command.Finish(test_support::kGenerousBound);
}

CommandResult RunK450OnTerminal(const std::vector<std::string>& args, const std::string& folder) {
  int terminal = -1;
  int program = -1;
  if (openpty(&terminal, &program, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // openpty takes no close-on-exec flag, so it is set afterwards; the child keeps only the copy on
  // its standard output.
  fcntl(terminal, F_SETFD, FD_CLOEXEC);
  fcntl(program, F_SETFD, FD_CLOEXEC);
  const std::string errPath = folder + "/k450-terminal-" + std::to_string(++runs) + ".err";
  std::vector<std::string> words{K450_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, program, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, K450_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the program's end open, the read below would not fail when the child
  // closes its own, and the loop would run to the deadline.
  close(program);
  CommandResult result;
  if (failed != 0) {
    close(terminal);
    throw std::runtime_error("cannot start " K450_PROGRAM);
  }
  // What it writes, until its end of the terminal closes (a read then fails with EIO).
  const auto deadline = std::chrono::steady_clock::now() + test_support::kGenerousBound;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd entry{terminal, POLLIN, 0};
    // The 100 ms limit brings the loop back to its deadline even when the program writes nothing.
    if (poll(&entry, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;
    // By default a terminal turns "\n" into "\r\n" on output, so the text caught here can differ
    // from what a file would hold.
    result.out.append(buffer, static_cast<std::size_t>(got));
  }
  close(terminal);
  int status = 0;
  pid_t ended = 0;
  // The deadline is the one set before the reading, so both loops together stay within a single
  // bound.
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == pid) {
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  } else {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  result.err = test_support::ReadFileText(errPath);
  return result;
}

std::string Describe(const CommandResult& result) {
  return "status " + std::to_string(result.status) + ", output:\n" + result.out + "errors:\n" +
         result.err;
}

}  // namespace k450_cli_test
