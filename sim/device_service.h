// The POSIX side of k450sim: the stop signals, and the loop that moves bytes between the
// published device's pipes and the controller without ever blocking on the host.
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

// Serves `injector` on `device` until a stop signal arrives: the bytes the host writes go
// in, and what the injector queues goes out, each piece at its time. Lines go on being
// read while replies wait for their time, up to a pipe's worth of them; while a reply
// waits for room on the pipe, or more than that waits, no further line is read (the host's
// writes then wait, as on a device that has no room), but stop signals are still seen. When the
// injector withdraws the device, it is taken away and, if it is to come back, made again with
// `republish` after its time away, and its path printed again on standard output. Returns 0 after a
// stop signal, 1 (with a message on standard error) when the device cannot be served.
// When a host begins a new session on the device (see host_session.h), the replies still
// waiting for the earlier host, and the part of a line it left, are dropped before the next
// byte moves.
int ServeDevice(std::unique_ptr<platform::PublishedDevice> device, const Republish& republish,
                FaultInjector& injector, const StopSignals& stop);

}  // namespace sim

#endif
