// One host of the simulated device as the controller sees it, the same for every device
// side: a host is one connection, it begins with nothing of a host before it (no part of a
// line, no reply), the replies to its lines are queued for it alone, and what it is owed
// goes with it when it goes.
#ifndef SIM_SERVED_HOST_H
#define SIM_SERVED_HOST_H

#include <chrono>
#include <optional>
#include <string_view>

#include "clock.h"
#include "fault_injector.h"
#include "host_replies.h"
#include "line_splitter.h"

namespace sim {

class ServedHost {
 public:
  // `injector` must outlive the host. `readTimeout`: the driver's time-out of a read that
  // waits for a reply kept back, where the device side ends such a read itself; none where
  // the host's reads end on their own.
  ServedHost(FaultInjector& injector, std::optional<std::chrono::milliseconds> readTimeout)
      : injector_(injector), replies_(readTimeout) {}
  ServedHost(const ServedHost&) = delete;
  ServedHost& operator=(const ServedHost&) = delete;

  // Takes bytes that the host wrote, which arrived at `now`: each line that they complete
  // goes to the controller, and its replies are queued for this host. The withdrawal when a
  // line takes the device away.
  std::optional<FaultInjector::Withdrawal> Take(std::string_view bytes, TimePoint now);

  // The replies on their way to the host.
  HostReplies& Replies() { return replies_; }
  const HostReplies& Replies() const { return replies_; }

  // The host has closed the device: what it was owed goes nowhere, noted in the log.
  void Left();

 private:
  FaultInjector& injector_;
  LineSplitter lines_;
  HostReplies replies_;
};

}  // namespace sim

#endif
