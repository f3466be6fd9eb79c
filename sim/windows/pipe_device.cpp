#include "pipe_device.h"

#include <vector>

#include "device_name.h"

namespace sim {
namespace {

// How long a reply may wait for room on PIPE01 before it is dropped.
constexpr DWORD kReplyBoundMs = 1000;

}  // namespace

std::unique_ptr<PipeDevice> PipeDevice::Create(const std::string& name, std::string& error) {
  if (!IsDeviceName(name)) {
    error = NotADeviceName(name);
    return nullptr;
  }
  auto device = std::make_unique<PipeDevice>();
  const HANDLE mutex = CreateMutexA(nullptr, FALSE, ("k450sim-device-" + name).c_str());
  const DWORD code = GetLastError();
  if (mutex == nullptr) {
    error = "cannot claim the device name: Windows error " + std::to_string(code);
    return nullptr;
  }
  device->claim = std::make_unique<NameClaim>(mutex);
  if (code == ERROR_ALREADY_EXISTS) {
    error = "the device " + name + " is being served already";
    return nullptr;
  }
  device->path = "\\\\.\\pipe\\k450sim-" + name;
  device->commands = PipeServer::Create(device->path + "\\PIPE00", error);
  if (!device->commands) return nullptr;
  device->replies = PipeServer::Create(device->path + "\\PIPE01", error);
  if (!device->replies) return nullptr;
  return device;
}

bool Serve(PipeDevice& device, HANDLE stop, const Exchange& exchange, std::string& error) {
  std::uint64_t lastWriter = 0;  // the connection whose bytes came last
  for (;;) {
    // PIPE01's events before PIPE00's: the wait reports the first that is set, and a host
    // opens PIPE01 before it writes its first line on PIPE00, so the reply to that line
    // finds the host connected.
    std::vector<HANDLE> events{stop};
    device.replies->AppendEvents(events);
    device.commands->AppendEvents(events);
    const DWORD woke =
        WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, INFINITE);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke == WAIT_FAILED || woke >= WAIT_OBJECT_0 + events.size()) {
      error = "waiting on the pipes failed: Windows error " + std::to_string(GetLastError());
      return false;
    }
    const std::size_t index = woke - WAIT_OBJECT_0 - 1;
    const std::size_t replyEvents = device.replies->Events();
    std::string received;
    std::uint64_t host = 0;
    if (index < replyEvents) {
      // What a host writes on PIPE01 is not for the controller.
      if (!device.replies->CompleteAt(index, received, host, error)) return false;
      continue;
    }
    if (!device.commands->CompleteAt(index - replyEvents, received, host, error)) return false;
    if (received.empty()) continue;
    const bool otherHost = host != lastWriter;
    lastWriter = host;
    const HostAnswer answer = exchange(received, otherHost);
    // A reply that finds no host, or no room in time, is lost, as on the wire; so is one for
    // a host that has closed its pipes: it is not for the host that may have come since.
    if (answer.replies.empty() && !answer.readTimedOut) continue;
    const bool hostStays = device.commands->StillConnected(host);
    if (!answer.replies.empty() && hostStays) device.replies->Send(answer.replies, kReplyBoundMs);
    if (answer.readTimedOut && hostStays && !device.replies->EndLastHost(error)) return false;
  }
}

}  // namespace sim
