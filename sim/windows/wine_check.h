// Whether k450sim.exe runs under Wine, the one place it is for: it writes device keys into
// the registry that on Windows belong to the Plug and Play manager.
#ifndef SIM_WINDOWS_WINE_CHECK_H
#define SIM_WINDOWS_WINE_CHECK_H

#include <windows.h>

#include <cstdio>

namespace sim {

// The one line that k450sim.exe prints when it does not run under Wine.
inline constexpr const char* kNotUnderWine =
    "k450sim: k450sim.exe stands in for the K450 and its driver under Wine only; on Windows "
    "the controller's driver serves it, and this program does not run\n";

// The status k450sim.exe ends with then.
inline constexpr int kNotUnderWineStatus = 1;

// Whether `ntdll` (the process's ntdll.dll, as GetModuleHandle gives it) is Wine's: Wine's
// exports wine_get_version, Windows' does not. False for no module at all.
bool IsWineNtdll(HMODULE ntdll);

// k450sim.exe's first step, before it reads its options: 0 when `ntdll` is Wine's; else it
// writes kNotUnderWine to `errors` and gives kNotUnderWineStatus.
int RefuseOutsideWine(HMODULE ntdll, std::FILE* errors);

}  // namespace sim

#endif
