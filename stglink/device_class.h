// The device-interface class under which the K450's driver registers its interface.
#ifndef STGLINK_DEVICE_CLASS_H
#define STGLINK_DEVICE_CLASS_H

#ifdef _WIN32
#include <windows.h>
#else
#include "windows_api.h"
#endif

namespace stglink {

// {5A641515-5AE1-4B07-9368-7E8661FF0F32}
inline constexpr GUID kDeviceInterfaceClass = {
    0x5A641515, 0x5AE1, 0x4B07, {0x93, 0x68, 0x7E, 0x86, 0x61, 0xFF, 0x0F, 0x32}};

}  // namespace stglink

#endif
