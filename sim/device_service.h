// The POSIX side of k450sim: the stop signals, and the loop that moves bytes between the
// published device's pipes and the line server without ever blocking on the host.
#ifndef SIM_DEVICE_SERVICE_H
#define SIM_DEVICE_SERVICE_H

#include <chrono>
#include <string>

#include "device_publisher.h"
#include "line_server.h"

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

// Serves `server` on `device` until a stop signal arrives. Replies go out `replyDelay`
// after the bytes that asked for them were read. While the host leaves replies unread and
// the reply pipe is full, no further command is read (the host's writes then wait, as on a
// device that has no room), but stop signals are still seen. Returns 0 after a stop signal,
// 1 (with a message on standard error) when the device cannot be served.
int ServeDevice(const platform::PublishedDevice& device, LineServer& server,
                const StopSignals& stop, std::chrono::nanoseconds replyDelay);

}  // namespace sim

#endif
