/*
 * Loads the DLL at run time and fills a table of function pointers, one for each name looked up,
 * that the tests call through. LoadK450 fills a table the caller owns; SetDll copies it into the
 * single instance kept here, which Dll and LastDetail read. LoadK450 and then SetDll must
 * therefore run before the first call through Dll(), as the pointers are null until then.
 */
#include "k450_dll.h"

namespace k450_wine {
namespace {

K450Dll bound;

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

bool LoadK450(const std::string& path, K450Dll& dll, std::string& error) {
  dll.module = LoadLibraryA(path.c_str());
  if (dll.module == nullptr) {
    error =
        "LoadLibraryA(\"" + path + "\") failed: Windows error " + std::to_string(GetLastError());
    return false;
  }
  const HMODULE m = dll.module;
  // The chain stops at the first name that cannot be found, so `error` names that one and the
  // pointers after it are left as they were.
  return Bind(m, "k450_version", dll.version, error) &&
         Bind(m, "k450_result_text", dll.resultText, error) &&
         Bind(m, "k450_last_detail", dll.lastDetail, error) &&
         Bind(m, "k450_open", dll.open, error) && Bind(m, "k450_close", dll.close, error) &&
         Bind(m, "k450_identity", dll.identity, error) && Bind(m, "k450_query", dll.query, error) &&
         Bind(m, "k450_status", dll.status, error) &&
         Bind(m, "k450_position", dll.position, error) &&
         Bind(m, "k450_set_profile", dll.setProfile, error) &&
         Bind(m, "k450_move_by", dll.moveBy, error) && Bind(m, "k450_stop", dll.stop, error) &&
         Bind(m, "k450_axis_moving", dll.axisMoving, error) &&
         Bind(m, "k450_wait", dll.wait, error);
}

const K450Dll& Dll() { return bound; }

void SetDll(const K450Dll& dll) { bound = dll; }

std::string LastDetail() {
  char text[K450_TEXT_SIZE] = {};
  return Dll().lastDetail(text, sizeof text) == K450_OK ? text : "(no detail to be had)";
}

}  // namespace k450_wine
