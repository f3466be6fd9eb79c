// The POSIX side of k450sim: the stop signals, and the loop that moves bytes between the
// hosts' connections to the published device and the controller, never blocking on a host.
#ifndef SIM_DEVICE_SERVICE_H
#define SIM_DEVICE_SERVICE_H

#include <functional>
#include <memory>
#include <string>

#include "device_publisher.h"
#include "fault_injector.h"

namespace sim {

// Blocks SIGINT and SIGTERM for the process and delivers them as a readable descriptor.
// Made before the device is published, so a signal can never end the program before it
// has taken the device away.
class StopSignals {
 public:
  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  ~StopSignals();
  // False, with the reason in `error`, when the descriptor could not be made.
  bool Ok(std::string& error) const;
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
  int errno_ = 0;
};

// Makes the device anew, for its return after it vanished; nullptr with `error` set when
// it cannot.
using Republish = std::function<std::unique_ptr<platform::PublishedDevice>(std::string& error)>;

// Serves `injector` on `device` until a stop signal arrives. Each host's lines go in, and
// their replies go out to that host alone, each at its time; a host's further lines wait
// while its replies wait for room or more than a socket's worth of them wait. What was held
// for a host goes with it. When the injector withdraws the device, every host is cut off;
// one that is to come back is made again with `republish` after its time away, and its path
// printed again. Returns 0 after a stop signal, 1 (with a message on standard error) when
// the device cannot be served.
int ServeDevice(std::unique_ptr<platform::PublishedDevice> device, const Republish& republish,
                FaultInjector& injector, const StopSignals& stop);

}  // namespace sim

#endif
