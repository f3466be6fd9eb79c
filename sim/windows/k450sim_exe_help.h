// What k450sim.exe, the simulator under Wine, shows for --help, and the faults it serves.
#ifndef SIM_WINDOWS_K450SIM_EXE_HELP_H
#define SIM_WINDOWS_K450SIM_EXE_HELP_H

#include <string>

#include "faults.h"

namespace sim {

// The faults that k450sim.exe serves; it refuses the others.
inline constexpr Fault kExeFaults[] = {Fault::kSilent};

std::string K450simExeHelp();

}  // namespace sim

#endif
