/*
 * Fills a StglinkLibrary from the DLL and tells which folder a module was loaded from. Loading
 * comes first, then the seven lookups, and the first failure ends the work with its reason in the
 * error text.
 */
#include "stglink_library.h"

namespace wine_test {
namespace {

template <typename Function>
bool Bind(HMODULE module, const char* name, Function& function, std::string& error) {
  // void (*)() converts to every function pointer type; FARPROC itself would draw a warning.
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  if (function == nullptr) {
    error = std::string("GetProcAddress(\"") + name + "\") failed: Windows error " +
            std::to_string(GetLastError());
  }
  return function != nullptr;
}

}  // namespace

bool LoadStglink(StglinkLibrary& library, std::string& error) {
  library.module = LoadLibraryA("STGLINK.DLL");
  if (library.module == nullptr) {
    error = "LoadLibraryA(\"STGLINK.DLL\") failed: Windows error " + std::to_string(GetLastError());
    return false;
  }
  // && stops at the first name not found, so `error` keeps that failure and the pointers after it
  // stay as they were.
  return Bind(library.module, "USBDrv_Close", library.close, error) &&
         Bind(library.module, "USBDrv_Init", library.init, error) &&
         Bind(library.module, "USBDrv_Open", library.open, error) &&
         Bind(library.module, "USBDrv_Read", library.read, error) &&
         Bind(library.module, "USBDrv_StatusRead", library.statusRead, error) &&
         Bind(library.module, "USBDrv_Version", library.version, error) &&
         Bind(library.module, "USBDrv_Write", library.write, error);
}

// Without a separator in the path, npos + 1 wraps to 0 and the result is empty.
std::string FolderOf(HMODULE module) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, MAX_PATH);
  const std::string text(path);
  return text.substr(0, text.find_last_of("\\/") + 1);
}

}  // namespace wine_test
