// Loads STGLINK.DLL the way the panel does, by file name from the program's own folder, binds
// the seven functions by name and checks what they answer when no controller is attached.
// Prints each check; exits 0 only when all hold.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "stglink.h"

namespace {

// Preset in every count and buffer: a refused transfer must leave it as it was.
constexpr STGLINK_DWORD kUntouched = 0xA5A5A5A5;
constexpr unsigned char kUntouchedByte = 0x5A;

// Raised by expect() and expectEqual(). main reads it twice: after binding, to decide whether
// calls can be made at all, and at the end for the exit code.
int failures = 0;

void expect(bool holds, const char* what) {
  std::printf("%s  %s\n", holds ? "ok  " : "FAIL", what);
  if (!holds) ++failures;
}

// Takes both values as unsigned long so that results, counts and versions print alike in
// hexadecimal. A result of -1 would show as 0xFFFFFFFF.
void expectEqual(const char* what, unsigned long got, unsigned long want) {
  std::printf("%s  %s: 0x%lX (want 0x%lX)\n", got == want ? "ok  " : "FAIL", what, got, want);
  if (got != want) ++failures;
}

// The pointer types are taken from the declarations in stglink.h, so parameters and calling
// convention follow the header. decltype does not evaluate its operand, so this needs no import
// library.
struct Stglink {
  decltype(&USBDrv_Close) close = nullptr;
  decltype(&USBDrv_Init) init = nullptr;
  decltype(&USBDrv_Open) open = nullptr;
  decltype(&USBDrv_Read) read = nullptr;
  decltype(&USBDrv_StatusRead) statusRead = nullptr;
  decltype(&USBDrv_Version) version = nullptr;
  decltype(&USBDrv_Write) write = nullptr;
};

// A name the DLL does not export leaves the pointer null and counts as one failure; the remaining
// names are still tried, so one run lists all that are absent.
template <typename Function>
void bind(HMODULE library, const char* name, Function& function) {
  // void (*)() converts to every function pointer type; FARPROC itself would draw a warning.
  function =
      reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
  expect(function != nullptr, name);
}

// Cuts the path just after its last separator: C:\t\a.exe has it at index 4, so the first 5
// characters stay. A path with no separator gives an empty string, because npos + 1 wraps to 0. A
// null module means the running program.
std::string folderOf(HMODULE module) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, MAX_PATH);
  std::string text(path);
  return text.substr(0, text.find_last_of("\\/") + 1);
}

// A transfer that must be refused while no pipe is open: result 0, count and bytes untouched.
struct RefusedTransfer {
  const char* call;
  // A plain function pointer; the lambdas below capture nothing and so convert to it.
  STGLINK_LONG (*run)(const Stglink&, unsigned char* bytes, STGLINK_DWORD* count);
};

constexpr RefusedTransfer kRefusedTransfers[] = {
    {"USBDrv_Write(16 bytes)", [](const Stglink& s, unsigned char* bytes,
                                  STGLINK_DWORD* count) { return s.write(bytes, 16, count); }},
    {"USBDrv_Read(16 bytes)", [](const Stglink& s, unsigned char* bytes,
                                 STGLINK_DWORD* count) { return s.read(bytes, 16, count); }},
    {"USBDrv_StatusRead", [](const Stglink& s, unsigned char* bytes,
                             STGLINK_DWORD* count) { return s.statusRead(bytes, count); }},
};

// Prints three checks for each of the three transfers, nine lines a call. Buffer and count are
// preset anew for each transfer, so one that writes to them cannot spoil the check of the next.
void checkRefusedTransfers(const Stglink& stglink, const char* when) {
  for (const RefusedTransfer& transfer : kRefusedTransfers) {
    unsigned char bytes[16];
    std::memset(bytes, kUntouchedByte, sizeof bytes);
    STGLINK_DWORD count = kUntouched;
    const STGLINK_LONG result = transfer.run(stglink, bytes, &count);
    const std::string what = std::string(transfer.call) + " " + when;
    expectEqual((what + ": result").c_str(), static_cast<unsigned long>(result), 0);
    expectEqual((what + ": count").c_str(), count, kUntouched);
    // Folds the 16 bytes into one verdict, so the buffer takes one line of output.
    bool bytesUntouched = true;
    for (unsigned char b : bytes) bytesUntouched = bytesUntouched && b == kUntouchedByte;
    expect(bytesUntouched, (what + ": buffer untouched").c_str());
  }
}

}  // namespace

// The order of the calls is part of the test: version and transfers before Init, then the failing
// Init and Open, then Close, with the transfers tried again after each change.
int main() {
  HMODULE library = LoadLibraryA("STGLINK.DLL");
  if (library == nullptr) {
    std::printf("FAIL  LoadLibraryA(\"STGLINK.DLL\"): error %lu\n", GetLastError());
    return 1;
  }
  const std::string libraryFolder = folderOf(library);
  std::printf("loaded %sSTGLINK.DLL\n", libraryFolder.c_str());
  expect(libraryFolder == folderOf(nullptr), "STGLINK.DLL is the one beside the program");

  Stglink stglink;
  bind(library, "USBDrv_Close", stglink.close);
  bind(library, "USBDrv_Init", stglink.init);
  bind(library, "USBDrv_Open", stglink.open);
  bind(library, "USBDrv_Read", stglink.read);
  bind(library, "USBDrv_StatusRead", stglink.statusRead);
  bind(library, "USBDrv_Version", stglink.version);
  bind(library, "USBDrv_Write", stglink.write);
  // Stops before the first call, since a pointer that was not bound is null. A library from the
  // wrong folder ends the run here too.
  if (failures != 0) {
    std::printf("stglink_smoke: %d check(s) failed\n", failures);
    return 1;
  }

  STGLINK_LONG version = 0;
  expectEqual("USBDrv_Version before USBDrv_Init: result",
              static_cast<unsigned long>(stglink.version(&version)), 1);
  expectEqual("USBDrv_Version before USBDrv_Init: version", static_cast<unsigned long>(version),
              0x00010000);
  checkRefusedTransfers(stglink, "before USBDrv_Open");
  expectEqual("USBDrv_Close with nothing open", static_cast<unsigned long>(stglink.close()), 0);

  expectEqual("USBDrv_Init with no controller attached", static_cast<unsigned long>(stglink.init()),
              0);
  expectEqual("USBDrv_Open after the failed USBDrv_Init",
              static_cast<unsigned long>(stglink.open()), 0);
  checkRefusedTransfers(stglink, "after the failed USBDrv_Open");
  expectEqual("USBDrv_Close after the failed USBDrv_Open",
              static_cast<unsigned long>(stglink.close()), 0);
  checkRefusedTransfers(stglink, "after USBDrv_Close");

  // Cleared so that the value checked below must come from this second call.
  version = 0;
  expectEqual("USBDrv_Version after USBDrv_Close: result",
              static_cast<unsigned long>(stglink.version(&version)), 1);
  expectEqual("USBDrv_Version after USBDrv_Close: version", static_cast<unsigned long>(version),
              0x00010000);

  if (failures != 0) {
    std::printf("stglink_smoke: %d check(s) failed\n", failures);
    return 1;
  }
  std::printf("stglink_smoke: all checks passed\n");
  return 0;
}
