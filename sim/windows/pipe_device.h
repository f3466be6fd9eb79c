// The simulated driver's device under Windows: the two pipes of one controller, named
// below one device path.
#ifndef SIM_WINDOWS_PIPE_DEVICE_H
#define SIM_WINDOWS_PIPE_DEVICE_H

#include <memory>
#include <string>

#include "pipe_server.h"

namespace sim {

// A named object that the process holding it owns until it ends, however it ends.
class NameClaim {
 public:
  explicit NameClaim(HANDLE mutex) : mutex_(mutex) {}
  NameClaim(const NameClaim&) = delete;
  NameClaim& operator=(const NameClaim&) = delete;
  ~NameClaim() { CloseHandle(mutex_); }

 private:
  HANDLE mutex_;
};

struct PipeDevice {
  // Creates \\.\pipe\k450sim-<name>\PIPE00 and \PIPE01. Fails, with `error` set, when the
  // name is not a plain device name or a controller of that name is served already.
  static std::unique_ptr<PipeDevice> Create(const std::string& name, std::string& error);

  // Held while the device is served: a second simulator of the same name is refused. (Wine
  // does not refuse a second first instance of a pipe.)
  std::unique_ptr<NameClaim> claim;
  std::string path;                      // the device path, \\.\pipe\k450sim-<name>
  std::unique_ptr<PipeServer> commands;  // PIPE00: the host writes, the controller reads
  std::unique_ptr<PipeServer> replies;   // PIPE01: the controller writes, the host reads
};

}  // namespace sim

#endif
