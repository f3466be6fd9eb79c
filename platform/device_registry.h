// Where device interfaces are published and how a host tells which are present.
//
// Root: $STGLINK_DEVICE_ROOT, else $XDG_RUNTIME_DIR/stglink, else /tmp/stglink-<uid>.
// Class folder: <root>/{GUID}, upper-case hex in braces. A device interface is a
// directory in the class folder holding the FIFOs PIPE00 (host to controller) and
// PIPE01 (controller to host) and the file "present", on which the publisher holds an
// exclusive flock for as long as it serves.
#ifndef PLATFORM_DEVICE_REGISTRY_H
#define PLATFORM_DEVICE_REGISTRY_H

#include <chrono>
#include <string>
#include <vector>

#include "windows_api.h"

namespace platform {

// How long the driver lets a read wait for bytes, or a write for room, before the
// request fails.
inline constexpr std::chrono::milliseconds kPipeTimeout{1000};

inline constexpr const char* kHostToDevicePipe = "PIPE00";
inline constexpr const char* kDeviceToHostPipe = "PIPE01";
inline constexpr const char* kPresenceFile = "present";

// The registry root as the environment names it.
std::string DeviceRoot();

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string ClassFolderName(const GUID& classGuid);

// True when the root is a directory (not a link to one) owned by this user that nobody
// else can write.
bool IsTrustedRoot(const std::string& root);

// True while a publisher holds the presence lock of the device directory.
bool IsPresent(const std::string& deviceDirectory);

// The device paths of the class, by directory name in ascending byte order; with
// `presentOnly`, those whose publisher is alive. Nothing from an untrusted root.
std::vector<std::string> ListDevices(const GUID& classGuid, bool presentOnly);

}  // namespace platform

#endif
