// What --help shows: each program's own part around the part both simulators share (their
// options, how the axes move and report, the faults on demand).
#ifndef SIM_HELP_H
#define SIM_HELP_H

#include <span>
#include <string>
#include <string_view>

#include "faults.h"
#include "options.h"

namespace sim {

// What one program says of itself.
struct ProgramHelp {
  Simulator simulator;            // whose options are listed
  std::string_view opening;       // what it is and how it is started
  std::span<const Fault> faults;  // the faults it serves
  std::string_view faultNote;     // what it adds to the faults; may be empty
  std::string_view closing;       // its device, how it ends
};

// The whole of `program`'s --help.
std::string HelpText(const ProgramHelp& program);

}  // namespace sim

#endif
