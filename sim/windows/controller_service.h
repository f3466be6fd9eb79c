// The controller behind k450sim.exe's device: the lines that hosts write go through the
// fault injector to the controller, and its replies are queued for the host that wrote them.
#ifndef SIM_WINDOWS_CONTROLLER_SERVICE_H
#define SIM_WINDOWS_CONTROLLER_SERVICE_H

#include "fault_injector.h"
#include "pipe_service.h"
#include "session_log.h"

namespace sim {

class ControllerService final : public HostService {
 public:
  // Both must outlive the service.
  ControllerService(FaultInjector& injector, SessionLog& log) : injector_(injector), log_(log) {}

  void Take(std::string_view bytes, bool otherHost, TimePoint now, HostReplies& host) override;
  void ReadEnded() override;

 private:
  FaultInjector& injector_;
  SessionLog& log_;
};

}  // namespace sim

#endif
