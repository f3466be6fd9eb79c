// Binding to the transport library at first call.
//
// Each exported function keeps its own address in a slot of its own, bound the first time
// it is called (or by BindAll): the library is loaded by its file name (a library already
// loaded is reused) and the function is looked up by its exported name. Nothing happens at
// program start, and a function that is never called is never looked up.
//
// A library or function that cannot be bound at a function's first call is fatal: the
// report is shown, the standard streams are flushed and the program ends with std::_Exit.
// It ends without running static destructors or exit handlers on purpose: the failure can
// come from deep inside a window handler, with the toolkit's objects alive on the stack and
// its own threads running, where tearing down static state can crash or hang instead of
// ending with kBindFailureExitStatus. The panel keeps no data that an orderly exit would
// save, and the platform releases whatever the process holds. A program that must go on
// (the scripting library, inside its host's process) calls BindAll first, which reports
// nothing and leaves the choice to its caller.
#include "def_usb.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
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

// The folder of the module (program or DLL) that holds this code, with its trailing
// backslash; empty when it cannot be told.
std::wstring ThisModuleFolder() {
  static const char marker = 0;
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&marker), &module)) {
    return {};
  }
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return {};  // longer than any path Windows takes
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A host program (LabVIEW, MATLAB) searches its own folder for a name alone, not the folder
// of the DLL it loaded: the library beside this module comes first.
LibraryHandle Load(std::string& reason) {
  const std::wstring folder = ThisModuleFolder();
  if (!folder.empty()) {
    std::wstring path = folder;
    for (const char* c = kLibraryFile; *c != '\0'; ++c) path += static_cast<wchar_t>(*c);
    const LibraryHandle beside =
        LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (beside != nullptr) return beside;
  }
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

// The library, loaded at the first binding of any function and kept for the life of the
// process; nothing when it cannot be loaded (`detail` then says why; `name` is the
// function being bound, for the text). A failed load is tried again at the next binding.
LibraryHandle Library(const char* name, std::string& detail) {
  static std::mutex mutex;
  static LibraryHandle library = nullptr;
  const std::lock_guard<std::mutex> lock(mutex);
  if (library == nullptr) {
    std::string reason;
    library = Load(reason);
    if (library == nullptr) {
      detail = std::string("Cannot load the library ") + kLibraryFile + " to bind " + name + ": " +
               reason;
    }
  }
  return library;
}

// The functions, in the order BindAll binds them.
enum Function : std::size_t { kInit, kOpen, kClose, kWrite, kRead, kVersion, kFunctionCount };
constexpr std::array<const char*, kFunctionCount> kNames = {
    "USBDrv_Init", "USBDrv_Open", "USBDrv_Close", "USBDrv_Write", "USBDrv_Read", "USBDrv_Version"};

// Each function's address once bound. Whoever binds a slot stores the same address as any
// other binder would, so a race between two first calls is harmless.
std::array<std::atomic<AnyFunction>, kFunctionCount>& Slots() {
  static std::array<std::atomic<AnyFunction>, kFunctionCount> slots{};
  return slots;
}

// Binds `function` into its slot: its address, or nothing with `detail` saying why.
AnyFunction BindSlot(Function function, std::string& detail) {
  std::atomic<AnyFunction>& slot = Slots()[function];
  if (const AnyFunction bound = slot.load(std::memory_order_acquire)) return bound;
  const char* const name = kNames[function];
  const LibraryHandle library = Library(name, detail);
  if (library == nullptr) return nullptr;
  std::string reason;
  const AnyFunction address = Lookup(library, name, reason);
  if (address == nullptr) {
    detail = std::string("Cannot find the function ") + name + " in the library " + kLibraryFile +
             ": " + reason;
    return nullptr;
  }
  slot.store(address, std::memory_order_release);
  return address;
}

// The address of `function`, typed as the library declares it; a failure to bind ends the
// program.
template <typename Typed>
Typed Bound(Function function) {
  const AnyFunction bound = Slots()[function].load(std::memory_order_acquire);
  if (bound != nullptr) return reinterpret_cast<Typed>(bound);
  std::string detail;
  const AnyFunction address = BindSlot(function, detail);
  if (address == nullptr) FailBinding(detail);
  return reinterpret_cast<Typed>(address);
}

}  // namespace

bool BindAll(std::string& detail) {
  for (std::size_t function = 0; function < kFunctionCount; ++function) {
    if (BindSlot(static_cast<Function>(function), detail) == nullptr) return false;
  }
  return true;
}

void SetBindFailureReport(BindFailureReport report) { Report() = std::move(report); }

std::int32_t USBDrv_Init() {
  return static_cast<std::int32_t>(Bound<decltype(&::USBDrv_Init)>(kInit)());
}

std::int32_t USBDrv_Open() {
  return static_cast<std::int32_t>(Bound<decltype(&::USBDrv_Open)>(kOpen)());
}

std::int32_t USBDrv_Close() {
  return static_cast<std::int32_t>(Bound<decltype(&::USBDrv_Close)>(kClose)());
}

// The library's count type is DWORD: 32 bits, but on Windows a different type from
// std::uint32_t, so the count passes through a variable of the library's own type.
std::int32_t USBDrv_Write(const void* buffer, std::uint32_t count, std::uint32_t& countWritten) {
  const auto function = Bound<decltype(&::USBDrv_Write)>(kWrite);
  STGLINK_DWORD written = countWritten;
  const auto result = static_cast<std::int32_t>(function(buffer, count, &written));
  countWritten = static_cast<std::uint32_t>(written);
  return result;
}

std::int32_t USBDrv_Read(void* buffer, std::uint32_t count, std::uint32_t& countRead) {
  const auto function = Bound<decltype(&::USBDrv_Read)>(kRead);
  STGLINK_DWORD read = countRead;
  const auto result = static_cast<std::int32_t>(function(buffer, count, &read));
  countRead = static_cast<std::uint32_t>(read);
  return result;
}

std::int32_t USBDrv_Version(std::int32_t& version) {
  const auto function = Bound<decltype(&::USBDrv_Version)>(kVersion);
  STGLINK_LONG value = version;
  const auto result = static_cast<std::int32_t>(function(&value));
  version = static_cast<std::int32_t>(value);
  return result;
}

}  // namespace def_usb
