// Publishes a device interface of the controller's class in Wine's registry, where Wine's
// SetupAPI finds it, as the kernel-mode driver does on Windows. For Wine only: Windows
// keeps these keys for its own Plug and Play manager.
#ifndef SIM_WINDOWS_WINE_DEVICE_REGISTRATION_H
#define SIM_WINDOWS_WINE_DEVICE_REGISTRATION_H

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace sim {

class WineDeviceRegistration {
 public:
  // Registers a present interface of `classGuid` for the device `name` whose device path is
  // `devicePath`. Keys of the same name left by a simulator that was killed are replaced.
  // The keys are volatile: Wine's server forgets them when it ends. Fails, with `error` set,
  // when the keys cannot be written.
  static std::unique_ptr<WineDeviceRegistration> Register(const GUID& classGuid,
                                                          const std::string& name,
                                                          const std::string& devicePath,
                                                          std::string& error);

  WineDeviceRegistration(const WineDeviceRegistration&) = delete;
  WineDeviceRegistration& operator=(const WineDeviceRegistration&) = delete;
  // Takes the interface away: the next enumeration no longer lists it.
  ~WineDeviceRegistration();

 private:
  explicit WineDeviceRegistration(std::vector<std::string> keys) : keys_(std::move(keys)) {}

  std::vector<std::string> keys_;  // below HKLM, removed in this order
};

// The class identifier as the registry writes it: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
std::string GuidText(const GUID& guid);

// The keys below HKLM that Register writes for the device `name`: its device instance, and
// its interface of `classGuid`.
std::string InstanceKey(const std::string& name);
std::string InterfaceKey(const GUID& classGuid, const std::string& name);

}  // namespace sim

#endif
