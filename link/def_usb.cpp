// Binding to the transport library at first call.
//
// Each exported function keeps its own address in a function-local static, bound the
// first time the panel calls it: the library is loaded by its file name alone (the
// platform's usual library search; a library already loaded is reused) and the function
// is looked up by its exported name. Nothing happens at program start, and a function
// that is never called is never looked up.
//
// A library or function that cannot be bound is fatal: the report is shown, the
// standard streams are flushed and the program ends with std::_Exit. It ends without
// running static destructors or exit handlers on purpose: the failure can come from deep
// inside a window handler, with the toolkit's objects alive on the stack and its own
// threads running, where tearing down static state can crash or hang instead of ending
// with kBindFailureExitStatus. The panel keeps no data that an orderly exit would save,
// and the platform releases whatever the process holds.
#include "def_usb.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "stglink.h"

namespace def_usb {
namespace {

BindFailureReport& Report() {
  static BindFailureReport report;
  return report;
}

[[noreturn]] void FailBinding(const std::string& message) {
  if (const BindFailureReport& report = Report()) {
    report(message);
  } else {
    std::cerr << message << std::endl;
  }
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(kBindFailureExitStatus);
}

#ifdef _WIN32
using LibraryHandle = HMODULE;

std::string LastErrorText() {
  const DWORD code = GetLastError();
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string reason =
      length != 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  return reason;
}

LibraryHandle Load(std::string& reason) {
  const LibraryHandle library = LoadLibraryA(kLibraryFile);
  if (library == nullptr) reason = LastErrorText();
  return library;
}

// GetProcAddress gives a generic function pointer; the caller casts it to the export's
// own type through void (*)(), the form that carries no claim about the signature.
using AnyFunction = void (*)();

AnyFunction Lookup(LibraryHandle library, const char* name, std::string& reason) {
  const FARPROC address = GetProcAddress(library, name);
  if (address == nullptr) {
    reason = LastErrorText();
    return nullptr;
  }
  return reinterpret_cast<AnyFunction>(address);
}
#else
using LibraryHandle = void*;

std::string LastErrorText() {
  const char* text = dlerror();
  return text != nullptr ? text : "no reason given";
}

LibraryHandle Load(std::string& reason) {
  void* library = dlopen(kLibraryFile, RTLD_NOW);
  if (library == nullptr) reason = LastErrorText();
  return library;
}

using AnyFunction = void (*)();

AnyFunction Lookup(LibraryHandle library, const char* name, std::string& reason) {
  dlerror();  // a symbol may hold the null address: only dlerror() tells a failure
  void* address = dlsym(library, name);
  if (address == nullptr) {
    reason = LastErrorText();
    return nullptr;
  }
  // POSIX guarantees that an object pointer from dlsym converts to a function pointer.
  return reinterpret_cast<AnyFunction>(address);
}
#endif

// The library, loaded at the first binding of any function (`name`, for the report) and
// kept for the life of the process.
LibraryHandle Library(const char* name) {
  static const LibraryHandle library = [name] {
    std::string reason;
    const LibraryHandle loaded = Load(reason);
    if (loaded == nullptr) {
      FailBinding(std::string("Cannot load the library ") + kLibraryFile + " to bind " + name +
                  ": " + reason);
    }
    return loaded;
  }();
  return library;
}

// The address of the export `name`, typed as the library declares it.
template <typename Function>
Function Bind(const char* name) {
  std::string reason;
  const AnyFunction address = Lookup(Library(name), name, reason);
  if (address == nullptr) {
    FailBinding(std::string("Cannot find the function ") + name + " in the library " +
                kLibraryFile + ": " + reason);
  }
  return reinterpret_cast<Function>(address);
}

}  // namespace

void SetBindFailureReport(BindFailureReport report) { Report() = std::move(report); }

std::int32_t USBDrv_Init() {
  static const auto function = Bind<decltype(&::USBDrv_Init)>("USBDrv_Init");
  return static_cast<std::int32_t>(function());
}

std::int32_t USBDrv_Open() {
  static const auto function = Bind<decltype(&::USBDrv_Open)>("USBDrv_Open");
  return static_cast<std::int32_t>(function());
}

std::int32_t USBDrv_Close() {
  static const auto function = Bind<decltype(&::USBDrv_Close)>("USBDrv_Close");
  return static_cast<std::int32_t>(function());
}

// The library's count type is DWORD: 32 bits, but on Windows a different type from
// std::uint32_t, so the count passes through a variable of the library's own type.
std::int32_t USBDrv_Write(const void* buffer, std::uint32_t count, std::uint32_t& countWritten) {
  static const auto function = Bind<decltype(&::USBDrv_Write)>("USBDrv_Write");
  STGLINK_DWORD written = countWritten;
  const auto result = static_cast<std::int32_t>(function(buffer, count, &written));
  countWritten = static_cast<std::uint32_t>(written);
  return result;
}

std::int32_t USBDrv_Read(void* buffer, std::uint32_t count, std::uint32_t& countRead) {
  static const auto function = Bind<decltype(&::USBDrv_Read)>("USBDrv_Read");
  STGLINK_DWORD read = countRead;
  const auto result = static_cast<std::int32_t>(function(buffer, count, &read));
  countRead = static_cast<std::uint32_t>(read);
  return result;
}

std::int32_t USBDrv_Version(std::int32_t& version) {
  static const auto function = Bind<decltype(&::USBDrv_Version)>("USBDrv_Version");
  STGLINK_LONG value = version;
  const auto result = static_cast<std::int32_t>(function(&value));
  version = static_cast<std::int32_t>(value);
  return result;
}

}  // namespace def_usb
