// The Windows calls that the transport library makes, declared for POSIX.
//
// The types, constants and functions carry the names and shapes of their
// Windows counterparts so that the library's code reads the same on both
// platforms. They are implemented on Unix-domain sockets under the device registry root
// (see device_registry.h).
#ifndef PLATFORM_WINDOWS_API_H
#define PLATFORM_WINDOWS_API_H

#include <cstddef>
#include <cstdint>

using BOOL = int;
using DWORD = std::uint32_t;
using ULONG_PTR = std::uintptr_t;
using CHAR = char;
using PCSTR = const char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using HANDLE = void*;
using HWND = void*;
using HDEVINFO = void*;

// Typed constants rather than macros; a header that defines TRUE or FALSE as a macro ahead of this
// one would break these two lines.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// All bits set, as on Windows.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// 16 bytes with no padding. The device information sets compare GUIDs byte by byte, so a change of
// layout that adds padding would make equal ones differ.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

struct SP_DEVICE_INTERFACE_DATA {
  // The caller sets this to sizeof(SP_DEVICE_INTERFACE_DATA) before enumerating; any other value
  // is refused with ERROR_INVALID_USER_BUFFER.
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  // Holds the index of the path within its set; callers pass it on unchanged.
  ULONG_PTR Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;

// The fixed part of the record; DevicePath runs on past its end.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
  // Set by the caller to the size of this struct (8 with its padding), not to the length of the
  // buffer allocated for it.
  DWORD cbSize;
  // Receives the whole path with its terminator, so the record must lie in a buffer of the size
  // asked for beforehand; copying the struct by value would lose the rest of the path.
  CHAR DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_A = SP_DEVICE_INTERFACE_DETAIL_DATA_A*;

// Left incomplete, as only pointers to it are passed and the SetupDi functions ignore them.
struct SP_DEVINFO_DATA;
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// Asks for present devices only; it may be left out.
inline constexpr DWORD DIGCF_PRESENT = 0x02;
// Required: SetupDiGetClassDevsA fails with ERROR_INVALID_PARAMETER without it. Both flags
// together make 0x12.
inline constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD OPEN_EXISTING = 3;

inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
// Also the expected outcome of a size query, so it is not a failure there.
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_SEM_TIMEOUT = 121;
// The normal end of an enumeration.
inline constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
inline constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;
inline constexpr DWORD ERROR_INVALID_USER_BUFFER = 1784;

DWORD GetLastError();
void SetLastError(DWORD error);

// Fails with INVALID_HANDLE_VALUE, not null, so a null test would miss the failure.
HDEVINFO SetupDiGetClassDevsA(const GUID* ClassGuid, PCSTR Enumerator, HWND hwndParent,
                              DWORD Flags);
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                 const GUID* InterfaceClassGuid, DWORD MemberIndex,
                                 PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData);
// Meant to be called twice: first with no buffer to learn RequiredSize, then with a buffer of that
// size whose cbSize is set.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO DeviceInfoSet,
                                      PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A DeviceInterfaceDetailData,
                                      DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize,
                                      PSP_DEVINFO_DATA DeviceInfoData);
// Frees the set, so each one obtained is given back once and its handle not used again.
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet);

HANDLE GetProcessHeap();
// Null on failure, without setting the last error.
LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, std::size_t dwBytes);
BOOL HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
BOOL CloseHandle(HANDLE hObject);

#endif
