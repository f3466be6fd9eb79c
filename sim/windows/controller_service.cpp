#include "controller_service.h"

#include <cstdint>
#include <string>

namespace sim {

void ControllerService::Take(std::string_view bytes, bool otherHost, TimePoint now,
                             HostReplies& host) {
  // What is left of the other host's last line is no start for this one's. Nothing of the
  // other host's is dropped: its replies wait in a queue of its own.
  if (otherHost) injector_.NewSession(0);
  const std::uint64_t silenced = injector_.Silenced();
  // Only silent faults are served here, so nothing is withdrawn.
  injector_.Take(bytes, now, host.Queue());
  if (injector_.Silenced() > silenced) host.KeptBack(now);
}

void ControllerService::ReadEnded() {
  log_.Fault("silent: the host's read ends after the driver's pipe time-out of " +
             std::to_string(kDriverPipeTimeout.count()) + " ms; its connection to PIPE01 with it");
}

}  // namespace sim
