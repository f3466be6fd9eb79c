// Where device interfaces are published and how a host finds them.
//
// Root: see registry_root.h. Class folder: <root>/{GUID}, upper-case hex in braces. A device
// interface is a directory in the class folder, named as device_name.h says, holding the
// presence file (see presence.h) and the Unix-domain stream sockets PIPE00 (host to
// controller) and PIPE01 (controller to host), on which its publisher listens (see
// socket_at.h). Its device path is <root>/{GUID}/<name>, the root written plainly. Nothing on
// the way from the root to a pipe may be a symbolic link.
#ifndef PLATFORM_DEVICE_REGISTRY_H
#define PLATFORM_DEVICE_REGISTRY_H

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "presence.h"
#include "registry_root.h"
#include "unique_fd.h"
#include "windows_api.h"

namespace platform {

// How long the driver lets a read wait for bytes, or a write for room, before the
// request fails.
inline constexpr std::chrono::milliseconds kPipeTimeout{1000};

inline constexpr const char* kHostToDevicePipe = "PIPE00";
inline constexpr const char* kDeviceToHostPipe = "PIPE01";

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string ClassFolderName(const GUID& classGuid);
// True for a name of that form.
bool IsClassFolderName(std::string_view name);

// The directory `name` inside the open directory `directory`, opened, when it is a
// directory and not a link; no descriptor otherwise.
UniqueFd OpenDirectoryAt(int directory, const std::string& name);

// The device directory that `devicePath` names, opened, when the path is a device path
// below the trusted root as DeviceRoot() names it now; no descriptor otherwise.
UniqueFd OpenDeviceDirectory(std::string_view devicePath);

// The device paths of the class, by directory name in ascending byte order; with
// `servedOnly`, those whose publisher serves them now. Nothing from an untrusted root.
std::vector<std::string> ListDevices(const GUID& classGuid, bool servedOnly);

}  // namespace platform

#endif
