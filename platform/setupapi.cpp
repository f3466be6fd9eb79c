// Device discovery and the process heap.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "device_registry.h"
#include "fault_injection.h"
#include "windows_api.h"

namespace {

// Kept per thread, and left alone by calls that succeed, so it tells something only right after a
// failure.
thread_local DWORD lastError = 0;

// A device information set: the device paths that were listed when it was made.
struct DeviceInfoSet {
  static constexpr std::uint32_t kMagic = 0x53444953;  // "SIDS"
  std::uint32_t magic = kMagic;
  GUID classGuid{};
  std::vector<std::string> paths;
};

DeviceInfoSet* AsSet(HDEVINFO handle) {
  auto* set = static_cast<DeviceInfoSet*>(handle);
  // Both failure values are ruled out before `magic` is read, since neither points to a set.
  if (set == nullptr || handle == INVALID_HANDLE_VALUE || set->magic != DeviceInfoSet::kMagic) {
    return nullptr;
  }
  return set;
}

// Comparing raw bytes works because GUID's members (4 + 2 + 2 + 8 bytes) leave no padding between
// them.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// Returns FALSE so that a caller can record the error and fail in one statement.
BOOL Fail(DWORD error) {
  lastError = error;
  return FALSE;
}

}  // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

HDEVINFO SetupDiGetClassDevsA(const GUID* ClassGuid, PCSTR Enumerator, HWND /*hwndParent*/,
                              DWORD Flags) {
  // Only what the library asks for is served: the interfaces of one class.
  if (ClassGuid == nullptr || Enumerator != nullptr || (Flags & DIGCF_DEVICEINTERFACE) == 0 ||
      PLATFORM_FAULT(kClassDevs)) {
    lastError = ERROR_INVALID_PARAMETER;
    return INVALID_HANDLE_VALUE;
  }
  auto* set = new (std::nothrow) DeviceInfoSet;
  if (set == nullptr) {
    lastError = ERROR_NOT_ENOUGH_MEMORY;
    return INVALID_HANDLE_VALUE;
  }
  set->classGuid = *ClassGuid;
  // Listed once, here: an index keeps naming the same path for the life of the set, whatever
  // devices come or go.
  set->paths = platform::ListDevices(*ClassGuid, (Flags & DIGCF_PRESENT) != 0);
  return set;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA /*DeviceInfoData*/,
                                 const GUID* InterfaceClassGuid, DWORD MemberIndex,
                                 PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData) {
  auto* set = AsSet(DeviceInfoSet);
  if (set == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (InterfaceClassGuid == nullptr || DeviceInterfaceData == nullptr ||
      DeviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    return Fail(ERROR_INVALID_USER_BUFFER);
  }
  // Another class looks like an empty list. With two paths, indexes 0 and 1 succeed and 2 ends the
  // enumeration.
  if (!SameGuid(*InterfaceClassGuid, set->classGuid) || MemberIndex >= set->paths.size()) {
    return Fail(ERROR_NO_MORE_ITEMS);
  }
  DeviceInterfaceData->InterfaceClassGuid = set->classGuid;
  DeviceInterfaceData->Flags = 0;
  // The index travels in Reserved to SetupDiGetDeviceInterfaceDetailA, which looks the path up by
  // it, so the record is meaningful only with the set that filled it.
  DeviceInterfaceData->Reserved = MemberIndex;
  return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO DeviceInfoSet,
                                      PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A DeviceInterfaceDetailData,
                                      DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize,
                                      PSP_DEVINFO_DATA /*DeviceInfoData*/) {
  auto* set = AsSet(DeviceInfoSet);
  if (set == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (DeviceInterfaceData == nullptr || DeviceInterfaceData->Reserved >= set->paths.size()) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // This fault strikes only the size query, the call without a buffer; kDetailFetch below strikes
  // only a call that would otherwise copy the path.
  if (DeviceInterfaceDetailData == nullptr && PLATFORM_FAULT(kDetailSize)) {
    return Fail(ERROR_GEN_FAILURE);
  }
  const std::string& path = set->paths[DeviceInterfaceData->Reserved];
  // Counted from DevicePath's offset, not from the padded size of the struct: a path of 20
  // characters needs 4 + 20 + 1 = 25 bytes.
  const std::size_t needed =
      offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1;
  // Stored before the buffer is looked at, so a size query gets its answer although it then fails
  // with ERROR_INSUFFICIENT_BUFFER.
  if (RequiredSize != nullptr) *RequiredSize = static_cast<DWORD>(needed);
  if (DeviceInterfaceDetailData == nullptr) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // cbSize is the size of the fixed struct; the length of the whole buffer comes in
  // DeviceInterfaceDetailDataSize.
  if (DeviceInterfaceDetailData->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) {
    return Fail(ERROR_INVALID_USER_BUFFER);
  }
  if (DeviceInterfaceDetailDataSize < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  if (PLATFORM_FAULT(kDetailFetch)) return Fail(ERROR_GEN_FAILURE);
  std::memcpy(DeviceInterfaceDetailData->DevicePath, path.c_str(), path.size() + 1);
  return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
  auto* set = AsSet(DeviceInfoSet);
  if (set == nullptr) return Fail(ERROR_INVALID_HANDLE);
  set->magic = 0;
  delete set;
  return TRUE;
}

HANDLE GetProcessHeap() {
  // Only the address matters, as a handle that is the same for the whole process; the value is not
  // used.
  static int heap;
  return &heap;
}

LPVOID HeapAlloc(HANDLE hHeap, DWORD /*dwFlags*/, std::size_t dwBytes) {
  if (hHeap != GetProcessHeap() || PLATFORM_FAULT(kHeapAlloc)) {
    return nullptr;
  }
  // malloc(0) may return null, which a caller would take for a failure, so an empty request gets
  // one byte.
  return std::malloc(dwBytes == 0 ? 1 : dwBytes);
}

BOOL HeapFree(HANDLE hHeap, DWORD /*dwFlags*/, LPVOID lpMem) {
  if (hHeap != GetProcessHeap()) return Fail(ERROR_INVALID_HANDLE);
  // A null lpMem is fine: free ignores it and the call succeeds.
  std::free(lpMem);
  return TRUE;
}
