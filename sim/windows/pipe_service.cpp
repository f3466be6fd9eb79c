#include "pipe_service.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "served_host.h"

namespace sim {
namespace {

static_assert(1 + 2 * PipeServer::kMostEvents <= MAXIMUM_WAIT_OBJECTS,
              "the stop event and both pipes' events must fit one wait");

using Steady = std::chrono::steady_clock;

// One host: its connection to PIPE01 (0 when it has none) and what the controller has of it.
struct Host {
  explicit Host(FaultInjector& injector) : served(injector, kDriverPipeTimeout) {}
  std::uint64_t replyConnection = 0;
  ServedHost served;
};

void NoteReadEnded(SessionLog& log) {
  log.Fault("silent: the host's read ends after the driver's pipe time-out of " +
            std::to_string(kDriverPipeTimeout.count()) + " ms; its connection to PIPE01 with it");
}

void Earliest(std::optional<TimePoint>& next, std::optional<TimePoint> other) {
  if (other && (!next || *other < *next)) next = other;
}

// The wait until `next`, in whole milliseconds rounded up (a fraction still waits).
DWORD WaitUntil(std::optional<TimePoint> next, TimePoint now) {
  if (!next) return INFINITE;
  if (*next <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
  return static_cast<DWORD>(std::min<long long>(ms, INFINITE - 1));
}

}  // namespace

bool Serve(PipeDevice& device, HANDLE stop, FaultInjector& injector, SessionLog& log,
           std::string& error) {
  std::map<std::uint64_t, Host> hosts;  // by their connections to PIPE00
  const auto hostOf = [&](std::uint64_t connection) -> Host& {
    return hosts.try_emplace(connection, injector).first->second;
  };
  for (;;) {
    // What is due goes out, and reads whose time is up end, before the next wait.
    const TimePoint now = Steady::now();
    device.replies->DropStalledWrites(now);
    std::optional<TimePoint> next = device.replies->NextWriteBound();
    for (auto& [connection, host] : hosts) {
      HostReplies& replies = host.served.Replies();
      if (const std::string due = replies.TakeDue(now); !due.empty()) {
        // A reply that finds no connection is lost, as on the wire.
        if (device.commands->StillConnected(connection)) {
          device.replies->Send(host.replyConnection, due);
        }
      }
      if (replies.ReadEnds(now) && device.replies->Holds(host.replyConnection)) {
        NoteReadEnded(log);
        if (!device.replies->End(host.replyConnection, error)) return false;
      }
      Earliest(next, replies.Next());
    }

    // PIPE01's events before PIPE00's: the wait reports the first that is set, and a host
    // opens PIPE01 before it opens PIPE00, so its connection to PIPE01 is known by the time
    // its connection to PIPE00 is.
    std::vector<HANDLE> events{stop};
    device.replies->AppendEvents(events);
    device.commands->AppendEvents(events);
    const DWORD woke = WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(),
                                              FALSE, WaitUntil(next, now));
    if (woke == WAIT_TIMEOUT) continue;
    if (woke == WAIT_OBJECT_0) return true;
    if (woke == WAIT_FAILED || woke >= WAIT_OBJECT_0 + events.size()) {
      error = "waiting on the pipes failed: Windows error " + std::to_string(GetLastError());
      return false;
    }
    const std::size_t index = woke - WAIT_OBJECT_0 - 1;
    const std::size_t replyEvents = device.replies->Events();
    PipeServer::Finished finished;
    if (index < replyEvents) {
      // What a host writes on PIPE01 is not for the controller.
      if (!device.replies->CompleteAt(index, finished, error)) return false;
      continue;
    }
    if (!device.commands->CompleteAt(index - replyEvents, finished, error)) return false;
    switch (finished.what) {
      case PipeServer::Finished::What::kNothing:
        break;
      case PipeServer::Finished::What::kConnected: {
        const DWORD process = device.commands->ClientProcess(finished.connection);
        hostOf(finished.connection).replyConnection = device.replies->NewestConnectionOf(process);
        break;
      }
      case PipeServer::Finished::What::kGone:
        if (const auto gone = hosts.find(finished.connection); gone != hosts.end()) {
          gone->second.served.Left();
          hosts.erase(gone);
        }
        break;
      case PipeServer::Finished::What::kBytes:
        // Only silent faults are served here, so nothing is withdrawn.
        hostOf(finished.connection).served.Take(finished.bytes, Steady::now());
        break;
    }
  }
}

}  // namespace sim
