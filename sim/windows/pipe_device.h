// The simulated driver's device under Windows: the two pipes of one controller, named
// below one device path.
#ifndef SIM_WINDOWS_PIPE_DEVICE_H
#define SIM_WINDOWS_PIPE_DEVICE_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

// What the controller gives back for the bytes a host wrote: the replies, and whether the
// host's read is to end as a driver's read that has waited its time-out for a reply that
// did not come.
struct HostAnswer {
  std::string replies;
  bool readTimedOut = false;
};

// Serves `device` until `stop` is set: the bytes that hosts write on PIPE00 go to `exchange`
// as they arrive, with whether they come from another host than the bytes before (what is
// left of that host's last line is then not the start of this one's), and the replies it
// gives back go out on PIPE01 to the host that connected last, unless the host that wrote
// them has closed its end of PIPE00 by then; a read that timed out ends that host's
// connection to PIPE01 (see PipeServer::EndLastHost). False, with `error` set, when the
// pipes fail.
using Exchange = std::function<HostAnswer(std::string_view bytes, bool otherHost)>;
bool Serve(PipeDevice& device, HANDLE stop, const Exchange& exchange, std::string& error);

}  // namespace sim

#endif
