// Serves the simulated driver's device under Windows: the lines that hosts write on PIPE00
// go to the controller as they arrive, and each host's replies go out on its own connection
// to PIPE01, each at its time, as the driver would move them.
#ifndef SIM_WINDOWS_PIPE_SERVICE_H
#define SIM_WINDOWS_PIPE_SERVICE_H

#include <windows.h>

#include <chrono>
#include <string>
#include <string_view>

#include "fault_injector.h"
#include "pipe_device.h"
#include "session_log.h"

namespace sim {

// How long the controller's driver lets a read wait for bytes before it fails the read.
inline constexpr std::chrono::milliseconds kDriverPipeTimeout{1000};

// Serves `device` until `stop` is set, each host a served host of `injector` (which, with
// `log`, must outlive the call). The loop never waits for a host: every line is read and
// handed to its host as it arrives, whatever replies wait for their time, for room on
// a pipe, or for a read to end. A host is a connection to PIPE00 with the connection to
// PIPE01 that its process made last before it (STGLINK opens PIPE01 first, and reads the
// handle it opened last); its replies go to that connection alone, and none once the host
// has closed its end of PIPE00 (they are not for a host that may have come since). When a
// reply is kept back, the host's waiting read is ended after the driver's time-out, by
// ending that connection to PIPE01: its handle fails from then on, and its connection to
// PIPE00 still takes its lines. False, with `error` set, when the pipes fail.
bool Serve(PipeDevice& device, HANDLE stop, FaultInjector& injector, SessionLog& log,
           std::string& error);

}  // namespace sim

#endif
