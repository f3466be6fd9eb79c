// Linked against STGLINK.lib instead of binding by name: every function of stglink.h
// resolves through the import library to the DLL's export, and answers as it should with no
// controller attached. Prints its verdict; exits 0 only when every call answered right.
#include <cstdio>

#include "stglink.h"

int main() {
  STGLINK_LONG version = 0;
  STGLINK_DWORD count = 5;
  char bytes[8] = {};
  const bool right = USBDrv_Version(&version) == 1 && version == 0x00010000 && USBDrv_Init() == 0 &&
                     USBDrv_Open() == 0 && USBDrv_Read(bytes, sizeof bytes, &count) == 0 &&
                     USBDrv_StatusRead(bytes, &count) == 0 &&
                     USBDrv_Write(bytes, sizeof bytes, &count) == 0 && USBDrv_Close() == 0 &&
                     count == 5;
  std::printf("stglink_import_check: %s\n",
              right ? "every call reached STGLINK.DLL through STGLINK.lib" : "FAILED");
  return right ? 0 : 1;
}
