// STGLINK.DLL as the panel binds it: loaded by file name, its seven functions looked up by
// their exported names.
#ifndef TESTS_WINDOWS_SUPPORT_STGLINK_LIBRARY_H
#define TESTS_WINDOWS_SUPPORT_STGLINK_LIBRARY_H

#include <windows.h>

#include <string>

#include "stglink.h"

namespace wine_test {

struct StglinkLibrary {
  HMODULE module = nullptr;
  decltype(&USBDrv_Close) close = nullptr;
  decltype(&USBDrv_Init) init = nullptr;
  decltype(&USBDrv_Open) open = nullptr;
  decltype(&USBDrv_Read) read = nullptr;
  decltype(&USBDrv_StatusRead) statusRead = nullptr;
  decltype(&USBDrv_Version) version = nullptr;
  decltype(&USBDrv_Write) write = nullptr;
};

// LoadLibraryA("STGLINK.DLL") and GetProcAddress of each name. False, with `error` naming
// what failed, when the library or one of the functions is missing.
bool LoadStglink(StglinkLibrary& library, std::string& error);

// The folder of `module` (nullptr: this program), with its trailing backslash.
std::string FolderOf(HMODULE module);

}  // namespace wine_test

#endif
