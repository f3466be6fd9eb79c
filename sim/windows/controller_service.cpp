#include "controller_service.h"

#include <cstdint>
#include <string>

namespace sim {

void ControllerService::Take(std::string_view bytes, bool otherHost, TimePoint now,
                             HostReplies& host) {
  // Each host's replies wait in its own queue; only the part line is shared.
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
