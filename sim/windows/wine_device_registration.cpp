#include "wine_device_registration.h"

#include <cstdio>

namespace sim {
namespace {

constexpr const char* kDeviceClasses = "System\\CurrentControlSet\\Control\\DeviceClasses\\";
constexpr const char* kEnum = "System\\CurrentControlSet\\Enum\\";

std::string ErrorText(const std::string& what, LONG code) {
  return what + ": Windows error " + std::to_string(code);
}

// Creates (or opens) HKLM\`path`; volatile keys vanish when Wine's server ends.
LONG CreateKey(const std::string& path, bool isVolatile, HKEY& key) {
  return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr,
                         isVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE,
                         KEY_SET_VALUE | KEY_CREATE_SUB_KEY, nullptr, &key, nullptr);
}

LONG SetText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

LONG SetNumber(HKEY key, const char* name, DWORD number) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                        sizeof number);
}

// Writes one key with one value; `error` names the key when it fails.
template <typename Setter>
bool WriteKey(const std::string& path, bool isVolatile, Setter set, std::string& error) {
  HKEY key = nullptr;
  LONG code = CreateKey(path, isVolatile, key);
  if (code == ERROR_SUCCESS) {
    code = set(key);
    RegCloseKey(key);
  }
  if (code != ERROR_SUCCESS) error = ErrorText("cannot write HKLM\\" + path, code);
  return code == ERROR_SUCCESS;
}

std::string InstanceOf(const std::string& name) { return "ROOT\\K450SIM\\" + name; }

void DeleteTree(const std::string& path) {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, path.c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
}

}  // namespace

std::string GuidText(const GUID& guid) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(guid.Data1), unsigned{guid.Data2}, unsigned{guid.Data3},
                unsigned{guid.Data4[0]}, unsigned{guid.Data4[1]}, unsigned{guid.Data4[2]},
                unsigned{guid.Data4[3]}, unsigned{guid.Data4[4]}, unsigned{guid.Data4[5]},
                unsigned{guid.Data4[6]}, unsigned{guid.Data4[7]});
  return text;
}

// Wine's SetupAPI wants a device instance with a class for each interface.
std::string InstanceKey(const std::string& name) { return kEnum + InstanceOf(name); }

// Wine's SetupAPI rewrites the SymbolicLink of an interface key that bears the name it would
// give the key itself ("##?#ROOT#..."); under any other name, as this one, it reports
// SymbolicLink as the device path.
std::string InterfaceKey(const GUID& classGuid, const std::string& name) {
  return kDeviceClasses + GuidText(classGuid) + "\\k450sim#" + name;
}

std::unique_ptr<WineDeviceRegistration> WineDeviceRegistration::Register(
    const GUID& classGuid, const std::string& name, const std::string& devicePath,
    std::string& error) {
  const std::string classText = GuidText(classGuid);
  const std::string instance = InstanceOf(name);
  const std::string instanceKey = InstanceKey(name);
  const std::string interfaceKey = InterfaceKey(classGuid, name);
  // The key that Wine's SetupAPI adds for the instance when a host enumerates the class; it
  // is never present, and it goes with the device.
  const std::string wineKey =
      kDeviceClasses + classText + "\\##?#ROOT#K450SIM#" + name + "#" + classText;
  DeleteTree(interfaceKey);
  DeleteTree(wineKey);
  DeleteTree(instanceKey);

  auto setClass = [&](HKEY key) { return SetText(key, "ClassGUID", classText); };
  auto setInstance = [&](HKEY key) { return SetText(key, "DeviceInstance", instance); };
  auto setLink = [&](HKEY key) { return SetText(key, "SymbolicLink", devicePath); };
  // "Linked" is what makes the interface present to DIGCF_PRESENT.
  auto setLinked = [](HKEY key) { return SetNumber(key, "Linked", 1); };
  auto nothing = [](HKEY) { return LONG{ERROR_SUCCESS}; };
  std::unique_ptr<WineDeviceRegistration> registration(
      new WineDeviceRegistration({interfaceKey, wineKey, instanceKey}));
  // The class folder and the enumerator stay, as the system's own keys do.
  const bool written = WriteKey(kDeviceClasses + classText, false, nothing, error) &&
                       WriteKey(std::string(kEnum) + "ROOT\\K450SIM", false, nothing, error) &&
                       WriteKey(instanceKey, true, setClass, error) &&
                       WriteKey(interfaceKey, true, setInstance, error) &&
                       WriteKey(interfaceKey + "\\#", true, setLink, error) &&
                       WriteKey(interfaceKey + "\\#\\Control", true, setLinked, error);
  return written ? std::move(registration) : nullptr;
}

WineDeviceRegistration::~WineDeviceRegistration() {
  for (const std::string& key : keys_) DeleteTree(key);
}

}  // namespace sim
