// The transport library: one set of module state, seven functions.
#include "stglink.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: setupapi.h builds on its types.
#include <setupapi.h>
#else
#include "windows_api.h"
#endif

#include <cstddef>
#include <cstring>

#include "device_class.h"

namespace {

constexpr std::size_t kPathSize = 256;
// "\", the six characters of the pipe name and the terminator.
constexpr std::size_t kLongestDevicePath = kPathSize - 8;
constexpr DWORD kStatusReadSize = 8;

char readPipePath[kPathSize];
char writePipePath[kPathSize];
HANDLE readPipe = INVALID_HANDLE_VALUE;
HANDLE writePipe = INVALID_HANDLE_VALUE;

// Closes a handle that is open, taking the close's result; a closed handle is left alone.
void closeIfOpen(HANDLE& handle, STGLINK_LONG& result) {
  if (handle == INVALID_HANDLE_VALUE) return;
  result = CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

}  // namespace

extern "C" {

STGLINK_LONG STGLINK_CALL USBDrv_Init(void) {
  readPipe = INVALID_HANDLE_VALUE;
  writePipe = INVALID_HANDLE_VALUE;

  const GUID classGuid = stglink::kDeviceInterfaceClass;
  HDEVINFO deviceSet =
      SetupDiGetClassDevsA(&classGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (deviceSet == INVALID_HANDLE_VALUE) return 0;

  SP_DEVICE_INTERFACE_DATA interfaceData{};
  interfaceData.cbSize = sizeof(SP_DEVICE_INTERFACE_DATA);
  if (!SetupDiEnumDeviceInterfaces(deviceSet, nullptr, &classGuid, 0, &interfaceData)) {
    SetupDiDestroyDeviceInfoList(deviceSet);
    return 0;
  }

  // Without a record the query fails and reports the size it needs; a size that cannot
  // even hold the record's head means the query failed for another reason.
  DWORD requiredSize = 0;
  SetupDiGetDeviceInterfaceDetailA(deviceSet, &interfaceData, nullptr, 0, &requiredSize, nullptr);
  constexpr DWORD kSmallestRecord = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + 1;
  if (requiredSize < kSmallestRecord) {
    SetupDiDestroyDeviceInfoList(deviceSet);
    return 0;
  }

  auto* detail =
      static_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(HeapAlloc(GetProcessHeap(), 0, requiredSize));
  if (detail == nullptr) {
    SetupDiDestroyDeviceInfoList(deviceSet);
    return 0;
  }
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);

  bool built = false;
  if (SetupDiGetDeviceInterfaceDetailA(deviceSet, &interfaceData, detail, requiredSize, nullptr,
                                       nullptr)) {
    // A path too long for the buffers is refused rather than cut off; the old paths stay.
    const std::size_t pathRoom =
        requiredSize - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    const std::size_t pathLength = strnlen(detail->DevicePath, pathRoom);
    if (pathLength < pathRoom && pathLength <= kLongestDevicePath) {
      std::strncpy(readPipePath, detail->DevicePath, kPathSize);
      std::strncpy(writePipePath, detail->DevicePath, kPathSize);
      built = true;
    }
  }

  HeapFree(GetProcessHeap(), 0, detail);
  SetupDiDestroyDeviceInfoList(deviceSet);
  if (!built) return 0;

  std::strcat(readPipePath, "\\");
  std::strcat(readPipePath, "PIPE01");
  std::strcat(writePipePath, "\\");
  std::strcat(writePipePath, "PIPE00");
  return 1;
}

STGLINK_LONG STGLINK_CALL USBDrv_Open(void) {
  readPipe = CreateFileA(readPipePath, GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (readPipe == INVALID_HANDLE_VALUE) return 0;

  writePipe = CreateFileA(writePipePath, GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  return writePipe != INVALID_HANDLE_VALUE ? 1 : 0;
}

STGLINK_LONG STGLINK_CALL USBDrv_Close(void) {
  STGLINK_LONG result = 0;
  closeIfOpen(readPipe, result);
  closeIfOpen(writePipe, result);
  return result;
}

STGLINK_LONG STGLINK_CALL USBDrv_Write(const void* buffer, STGLINK_DWORD count,
                                       STGLINK_DWORD* countWritten) {
  if (writePipe == INVALID_HANDLE_VALUE) return 0;
  return WriteFile(writePipe, buffer, count, countWritten, nullptr);
}

STGLINK_LONG STGLINK_CALL USBDrv_Read(void* buffer, STGLINK_DWORD count, STGLINK_DWORD* countRead) {
  if (readPipe == INVALID_HANDLE_VALUE) return 0;
  return ReadFile(readPipe, buffer, count, countRead, nullptr);
}

STGLINK_LONG STGLINK_CALL USBDrv_StatusRead(void* buffer, STGLINK_DWORD* countRead) {
  return USBDrv_Read(buffer, kStatusReadSize, countRead);
}

STGLINK_LONG STGLINK_CALL USBDrv_Version(STGLINK_LONG* version) {
  *version = 0x00010000;
  return 1;
}

}  // extern "C"
