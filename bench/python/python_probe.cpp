/*
 * Runs a Python script as a child process and talks to it in lines over two pipes joined to its
 * standard input and output. The constructor starts the child, Ask writes one command and blocks
 * until one line comes back, and the destructor closes both pipes before it waits for the child.
 */
#include "python_probe.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace bench_python {

PythonProbe::PythonProbe(const std::string& python, const std::string& script,
                         const std::string& packagePath) {
  int in[2];
  int out[2];
  // Close-on-exec leaves the child just the duplicates made below, so closing input_ later gives
  // it end-of-file.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe2 failed");
  }
  std::vector<std::string> variables{"PYTHONPATH=" + packagePath, "PYTHONDONTWRITEBYTECODE=1"};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry(*variable);
    // An inherited PYTHONPATH is dropped, so packagePath alone decides.
    if (entry.rfind("PYTHONPATH=", 0) != 0) variables.push_back(entry);
  }
  std::vector<char*> environment;
  // These pointers go into the strings of variables, which must not change before the spawn.
  for (std::string& entry : variables) environment.push_back(entry.data());
  environment.push_back(nullptr);
  std::vector<std::string> words{python, script};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const int failed =
      posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  // With out[1] still open here, Ask would never see end-of-file after the child ends.
  close(in[0]);
  close(out[1]);
  input_ = in[1];
  output_ = out[0];
  if (failed != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + python);
  }
}

PythonProbe::~PythonProbe() {
  if (input_ >= 0) close(input_);
  if (output_ >= 0) close(output_);
  if (pid_ > 0) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

std::string PythonProbe::Ask(const std::string& command) {
  const std::string line = command + "\n";
  if (write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
  std::string answer;
  char c = 0;
  // End-of-file before a newline discards the partial answer and returns an empty string.
  while (read(output_, &c, 1) == 1) {
    if (c == '\n') return answer;
    answer.push_back(c);
  }
  return {};
}

}  // namespace bench_python
