// What k450sim, the simulator on Linux, shows for --help.
#ifndef SIM_K450SIM_HELP_H
#define SIM_K450SIM_HELP_H

#include <string>

namespace sim {

std::string K450simHelp();

}  // namespace sim

#endif
