// A k450sim process for the length of a benchmark run.
#ifndef BENCH_LINK_SIM_CHILD_H
#define BENCH_LINK_SIM_CHILD_H

#include <sys/types.h>

#include <string>

namespace bench_link {

class SimChild {
 public:
  // Starts `program` in this process's environment and waits for the device path it prints
  // when ready; throws when it ends or stays silent too long.
  explicit SimChild(const std::string& program);
  SimChild(const SimChild&) = delete;
  SimChild& operator=(const SimChild&) = delete;
  // Asks the simulator to end (SIGTERM) and collects it.
  ~SimChild();

  const std::string& DevicePath() const { return devicePath_; }

 private:
  pid_t pid_ = -1;
  std::string devicePath_;
};

}  // namespace bench_link

#endif
