/*
 * Claims the device name before creating its pipes. A failure part-way destroys the device, whose
 * members go in reverse order: pipes first, claim last.
 */
#include "pipe_device.h"

#include "device_name.h"

namespace sim {

std::unique_ptr<PipeDevice> PipeDevice::Create(const std::string& name, std::string& error) {
  if (!IsDeviceName(name)) {
    error = NotADeviceName(name);
    return nullptr;
  }
  auto device = std::make_unique<PipeDevice>();
  const HANDLE mutex = CreateMutexA(nullptr, FALSE, ("k450sim-device-" + name).c_str());
  // Read at once: for a name already in use CreateMutexA still returns a handle, and only this
  // code tells.
  const DWORD code = GetLastError();
  if (mutex == nullptr) {
    error = "cannot claim the device name: Windows error " + std::to_string(code);
    return nullptr;
  }
  // Owned before the check below, so that a refusal closes this handle too.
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

}  // namespace sim
