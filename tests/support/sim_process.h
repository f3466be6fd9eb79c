// Runs a real k450sim for a test: starts it, waits for its ready line, stops it.
#ifndef TESTS_SUPPORT_SIM_PROCESS_H
#define TESTS_SUPPORT_SIM_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace test_support {

class SimProcess {
 public:
  // Starts `program` with `args`, in the environment of the test. Call Ready() next.
  SimProcess(const std::string& program, const std::vector<std::string>& args);
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  // Stops the simulator (SIGTERM) if it still runs.
  ~SimProcess();

  // Waits for the ready line; false when the process ended or the bound passed first.
  bool Ready(std::chrono::seconds bound = std::chrono::seconds(20));
  // The device path from the ready line.
  const std::string& DevicePath() const { return devicePath_; }

  // Sends a signal and waits for the exit status (as from waitpid), -1 when it does
  // not end within the bound.
  int Stop(int signal, std::chrono::seconds bound = std::chrono::seconds(20));

  pid_t Pid() const { return pid_; }

  // Closes the test's end of the simulator's standard output, as a starter that has read
  // the ready line and gone away.
  void CloseOutput();

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  std::string devicePath_;
};

// A fresh registry root (mode 0700) set as STGLINK_DEVICE_ROOT; removed with its
// contents when the object goes.
class PrivateRoot {
 public:
  PrivateRoot();
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;
  ~PrivateRoot();
  const std::string& Path() const { return path_; }
  // `name` inside the root, for a test's own files.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace test_support

#endif
